"""The scene-file nodes the world generator writes: objects with their transform and children,
and components with their fields."""


def r3(v):
    return [round(float(c), 3) for c in v]



def obj(name, components=(), children=(), active=True, position=None, euler=None, scale=None, tag=None):
    node = {"name": name}
    if tag:
        node["tag"] = tag
    if not active:
        node["active"] = False
    if position is not None:
        node["position"] = r3(position)
    if euler is not None:
        node["euler"] = r3(euler)
    if scale is not None:
        node["scale"] = r3(scale)
    if components:
        node["components"] = list(components)
    if children:
        node["children"] = list(children)
    return node


def comp(kind, enabled=True, **fields):
    c = {"type": kind}
    if not enabled:
        c["enabled"] = False
    if fields:
        c["fields"] = fields
    return c

