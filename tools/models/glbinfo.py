"""Reads the node tree of a binary glTF file without Blender, for the generators that write the
prefabs around a model: node names, parents and where each node sits, in the game's coordinates
(glTF's x mirrored, as the game's reader does)."""

import json
import struct


def nodes(path):
    """{name: {"parent": name or None, "position": (x, y, z), "mesh": bool, "material": name or None}}
    of the file's nodes (the material of a node's first primitive)."""
    data = pathlib_bytes(path)
    magic, _, _ = struct.unpack_from("<III", data, 0)
    if magic != 0x46546C67:
        raise ValueError(f"{path} is not a binary glTF file")
    length, kind = struct.unpack_from("<II", data, 12)
    if kind != 0x4E4F534A:
        raise ValueError(f"{path} does not start with its JSON chunk")
    document = json.loads(data[20:20 + length])
    raw = document.get("nodes", [])
    parents = {}
    for index, node in enumerate(raw):
        for child in node.get("children", []):
            parents[child] = index
    meshes, materials = document.get("meshes", []), document.get("materials", [])

    def material_of(node):
        if "mesh" not in node:
            return None
        primitives = meshes[node["mesh"]].get("primitives", [])
        index = primitives[0].get("material") if primitives else None
        return materials[index]["name"] if index is not None else None

    out = {}
    for index, node in enumerate(raw):
        x, y, z = node.get("translation", (0, 0, 0))
        parent = parents.get(index)
        out[node["name"]] = {"parent": raw[parent]["name"] if parent is not None else None,
                             "position": (round(-x, 4) + 0.0, round(y, 4), round(z, 4)), "mesh": "mesh" in node,
                             "material": material_of(node)}
    return out


def pathlib_bytes(path):
    with open(path, "rb") as f:
        return f.read()
