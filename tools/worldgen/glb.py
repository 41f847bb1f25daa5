"""Writes a mesh as a binary glTF file (.glb): one node, one mesh of triangles with positions and
vertex colours, no normals (the loader smooths them over the triangles). A big mesh loads far
faster so than as JSON numbers.

The game reads glTF's right-handed space mirrored in x with the triangles turned round, and its
colours as linear light; the writer does the opposite of both, so the mesh loads exactly as given
(positions as 32-bit floats).
"""

import json
import struct


def linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def _pad(data, fill):
    return data + fill * ((4 - len(data) % 4) % 4)


def encode(name, positions, colours, indices):
    """positions: flat [x, y, z, ...]; colours: flat display [r, g, b, a, ...]; indices: flat triangles."""
    count = len(positions) // 3
    mirrored = [-v if i % 3 == 0 else v for i, v in enumerate(positions)]
    turned = []
    for i in range(0, len(indices), 3):
        turned += [indices[i], indices[i + 2], indices[i + 1]]
    light = [linear(c) if i % 4 != 3 else c for i, c in enumerate(colours)]
    pos_bytes = struct.pack(f"<{len(mirrored)}f", *mirrored)
    col_bytes = struct.pack(f"<{len(light)}f", *light)
    idx_bytes = struct.pack(f"<{len(turned)}I", *turned)
    lows = [min(struct.unpack_from("<f", pos_bytes, 4 * i)[0] for i in range(k, len(mirrored), 3)) for k in range(3)]
    highs = [max(struct.unpack_from("<f", pos_bytes, 4 * i)[0] for i in range(k, len(mirrored), 3)) for k in range(3)]
    blob = pos_bytes + col_bytes + idx_bytes
    views = [(0, len(pos_bytes), 34962), (len(pos_bytes), len(col_bytes), 34962),
             (len(pos_bytes) + len(col_bytes), len(idx_bytes), 34963)]
    document = {
        "asset": {"version": "2.0", "generator": "tools/worldgen/worldgen.py"},
        "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"name": name, "mesh": 0}],
        "materials": [{"name": name, "pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 1], "metallicFactor": 0}}],
        "meshes": [{"name": name, "primitives": [{"attributes": {"POSITION": 0, "COLOR_0": 1}, "indices": 2, "material": 0}]}],
        "buffers": [{"byteLength": len(blob)}],
        "bufferViews": [{"buffer": 0, "byteOffset": o, "byteLength": n, "target": t} for o, n, t in views],
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": count, "type": "VEC3", "min": lows, "max": highs},
            {"bufferView": 1, "componentType": 5126, "count": count, "type": "VEC4"},
            {"bufferView": 2, "componentType": 5125, "count": len(turned), "type": "SCALAR"}],
    }
    text = _pad(json.dumps(document, separators=(",", ":")).encode(), b" ")
    blob = _pad(blob, b"\0")
    total = 12 + 8 + len(text) + 8 + len(blob)
    return (struct.pack("<III", 0x46546C67, 2, total) + struct.pack("<II", len(text), 0x4E4F534A) + text +
            struct.pack("<II", len(blob), 0x004E4942) + blob)
