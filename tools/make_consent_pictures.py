#!/usr/bin/python3
"""Draws the pictures of the first scene into assets/streaming, each named with the game's
file-name prefix: the two consent screens (box not ticked, box ticked) and the splash.

    tools/make_consent_pictures.py [--prefix Zelvora] [--out assets/streaming]
    tools/make_consent_pictures.py --check    # exit 1 when a picture differs from its output

Needs python3-pil, fonts-comfortaa and fonts-lato (exit 77 without them). The output is the same on
every run."""

import io
import os
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches
from generated import MISSING_DEPENDENCY, check_parser, publish  # noqa: E402

try:
    from PIL import Image, ImageDraw, ImageFont
except ImportError:
    print("make_consent_pictures: Pillow is not installed (Debian: python3-pil)", file=sys.stderr)
    sys.exit(MISSING_DEPENDENCY)

WIDTH, HEIGHT = 1280, 720
FONT_DIR = "/usr/share/fonts/truetype"
# The interface skin's fonts (tools/ui/skin.py): the display face for titles, the text face for
# the rest, from fonts-comfortaa and fonts-lato.
TITLE_FONT = "comfortaa/Comfortaa-Bold.ttf"
TEXT_FONT = "lato/Lato-Regular.ttf"
BOLD_FONT = "lato/Lato-Bold.ttf"
TOOL = "tools/make_consent_pictures.py"
BACKGROUND = (20, 31, 56)
PANEL = (244, 247, 252)
INK = (26, 36, 66)
ACCENT = (255, 138, 31)
GREEN = (47, 179, 107)
RIM = (111, 143, 208)

CONSENT_TEXT = [
    "We care about your privacy.",
    "Zelvora is free because it shows ads. Our ad partners may use your",
    "device's advertising identifier to show ads that suit you and to count them.",
    "Gameplay events are reported without your name or contact details.",
    "Read the privacy policy to learn more. You can change your choice at any",
    "time from the privacy panel.",
]


def font(name, size):
    return ImageFont.truetype(os.path.join(FONT_DIR, name), size)


def centred(draw, y, text, face, fill):
    width = draw.textlength(text, font=face)
    draw.text(((WIDTH - width) / 2, y), text, font=face, fill=fill)


# The first scene (assets/scenes/Splash.json) draws no text of its own over these pictures and
# lays invisible controls over what they show, in canvas units (1280 x 720, origin at the
# centre, y up): the tick control spans the box and its label, x -445..150, y -125..-65; the
# confirm control covers the button, x -170..170, y -250..-170. Move them with the drawing.
def consent(ticked):
    picture = Image.new("RGB", (WIDTH, HEIGHT), BACKGROUND)
    draw = ImageDraw.Draw(picture)
    draw.rounded_rectangle((140, 60, WIDTH - 140, HEIGHT - 60), radius=36, fill=PANEL, outline=RIM, width=4)
    centred(draw, 90, "Before you play", font(TITLE_FONT, 48), INK)
    body = font(TEXT_FONT, 25)
    for row, line in enumerate(CONSENT_TEXT):
        draw.text((200, 180 + row * 38), line, font=body, fill=INK)
    # The tick box and its label.
    box = (200, 430, 250, 480)
    draw.rounded_rectangle(box, radius=8, outline=INK, width=4, fill=(255, 255, 255))
    if ticked:
        draw.line((210, 455, 223, 470), fill=GREEN, width=8)
        draw.line((223, 470, 243, 438), fill=GREEN, width=8)
    draw.text((270, 438), "I agree to the use of my data for ads", font=font(BOLD_FONT, 28), fill=INK)
    # The confirm button: live only once the box is ticked.
    button = (WIDTH / 2 - 170, 530, WIDTH / 2 + 170, 610)
    lip = (button[0], button[1] + 8, button[2], button[3] + 6)
    draw.rounded_rectangle(lip, radius=24, fill=(196, 98, 12) if ticked else (140, 146, 158))
    draw.rounded_rectangle(button, radius=24, fill=ACCENT if ticked else (176, 182, 194))
    centred(draw, 550, "Confirm", font(BOLD_FONT, 36), (255, 255, 255))
    return picture


def splash():
    picture = Image.new("RGB", (WIDTH, HEIGHT), BACKGROUND)
    draw = ImageDraw.Draw(picture)
    # A parking bay under the title.
    for x in range(340, 941, 150):
        draw.rectangle((x, 430, x + 10, 600), fill=(230, 230, 230))
    draw.rectangle((340, 590, 950, 600), fill=(230, 230, 230))
    draw.rounded_rectangle((505, 470, 635, 570), radius=18, fill=ACCENT)
    centred(draw, 190, "Zelvora", font(TITLE_FONT, 132), ACCENT)
    centred(draw, 345, "Park it. Lift it. Drive the storm.", font(TEXT_FONT, 38), (235, 240, 245))
    return picture


def jpeg(picture):
    out = io.BytesIO()
    picture.save(out, "JPEG", quality=88, optimize=True)
    return out.getvalue()


def main():
    parser = check_parser(__doc__)
    parser.add_argument("--prefix", default="Zelvora")
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "assets", "streaming"))
    args = parser.parse_args()
    if "/" in args.prefix or "\\" in args.prefix:
        parser.error("the prefix is joined to file names and may not hold a separator")
    for name in (TITLE_FONT, TEXT_FONT, BOLD_FONT):
        if not os.path.isfile(os.path.join(FONT_DIR, name)):
            print(f"make_consent_pictures: no {name} in {FONT_DIR} (Debian: fonts-comfortaa, fonts-lato)",
                  file=sys.stderr)
            return MISSING_DEPENDENCY
    pictures = {"ConsentS1.jpg": consent(False), "ConsentS2.jpg": consent(True), "UserSplash.jpg": splash()}
    files = {args.prefix + name: jpeg(picture) for name, picture in pictures.items()}
    return publish(TOOL, os.path.abspath(args.out), files, args.check)


if __name__ == "__main__":
    sys.exit(main())
