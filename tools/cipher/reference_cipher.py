#!/usr/bin/python3
"""An independent, pure-Python implementation of the privacy-text format, used to make and
check the fixed test vector of tests/engine/crypto: Rijndael with a 256-bit block and a
256-bit key (Nb = Nk = 8, 14 rounds, row shifts 0, 1, 3, 4) in CBC mode with PKCS#7 padding,
the key from PBKDF2-HMAC-SHA1 (hashlib) with 1000 iterations, and Base64 of
salt | vector | ciphertext.

    tools/cipher/reference_cipher.py PASSPHRASE PLAINTEXT SALT_HEX VECTOR_HEX
"""

import base64
import hashlib
import sys


def xtime(a):
    a <<= 1
    return (a ^ 0x11B) & 0xFF if a & 0x100 else a


def gmul(a, b):
    result = 0
    while b:
        if b & 1:
            result ^= a
        a = xtime(a)
        b >>= 1
    return result


def make_sbox():
    inverse = [0] * 256
    for a in range(1, 256):
        for b in range(1, 256):
            if gmul(a, b) == 1:
                inverse[a] = b
                break
    box = []
    for a in range(256):
        x = inverse[a]
        s = x
        for shift in range(1, 5):
            s ^= ((x << shift) | (x >> (8 - shift))) & 0xFF
        box.append(s ^ 0x63)
    return box


SBOX = make_sbox()
NB, NK, ROUNDS = 8, 8, 14
SHIFTS = (0, 1, 3, 4)


def expand_key(key):
    words = [list(key[4 * i:4 * i + 4]) for i in range(NK)]
    rcon = 1
    for i in range(NK, NB * (ROUNDS + 1)):
        temp = list(words[i - 1])
        if i % NK == 0:
            temp = temp[1:] + temp[:1]
            temp = [SBOX[b] for b in temp]
            temp[0] ^= rcon
            rcon = xtime(rcon)
        elif i % NK == 4:
            temp = [SBOX[b] for b in temp]
        words.append([a ^ b for a, b in zip(words[i - NK], temp)])
    return words


def encrypt_block(block, words):
    # state[c][r]: column c, row r; the block fills it column by column.
    state = [list(block[4 * c:4 * c + 4]) for c in range(NB)]

    def add_round_key(round_number):
        for c in range(NB):
            for r in range(4):
                state[c][r] ^= words[round_number * NB + c][r]

    add_round_key(0)
    for round_number in range(1, ROUNDS + 1):
        for c in range(NB):
            state[c] = [SBOX[b] for b in state[c]]
        shifted = [[0] * 4 for _ in range(NB)]
        for c in range(NB):
            for r in range(4):
                shifted[c][r] = state[(c + SHIFTS[r]) % NB][r]
        state = shifted
        if round_number != ROUNDS:
            for c in range(NB):
                a = state[c]
                state[c] = [
                    gmul(a[0], 2) ^ gmul(a[1], 3) ^ a[2] ^ a[3],
                    a[0] ^ gmul(a[1], 2) ^ gmul(a[2], 3) ^ a[3],
                    a[0] ^ a[1] ^ gmul(a[2], 2) ^ gmul(a[3], 3),
                    gmul(a[0], 3) ^ a[1] ^ a[2] ^ gmul(a[3], 2),
                ]
        add_round_key(round_number)
    return bytes(b for column in state for b in column)


def encipher(passphrase, plaintext, salt, vector):
    key = hashlib.pbkdf2_hmac("sha1", passphrase.encode("utf-8"), salt, 1000, 32)
    words = expand_key(key)
    data = plaintext.encode("utf-8")
    pad = 32 - len(data) % 32
    data += bytes([pad]) * pad
    previous, out = vector, b""
    for i in range(0, len(data), 32):
        previous = encrypt_block(bytes(a ^ b for a, b in zip(data[i:i + 32], previous)), words)
        out += previous
    return base64.b64encode(salt + vector + out).decode("ascii")


if __name__ == "__main__":
    passphrase, plaintext, salt_hex, vector_hex = sys.argv[1:5]
    print(encipher(passphrase, plaintext, bytes.fromhex(salt_hex), bytes.fromhex(vector_hex)))
