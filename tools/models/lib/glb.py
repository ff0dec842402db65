"""Post-processing of exported .glb files without Blender: vertex colours packed to four normalised bytes
(a glTF-allowed form of COLOR_0; the exporter writes shorts or floats), a tenth off a model's size."""
import json
import struct

FLOAT, USHORT, UBYTE = 5126, 5123, 5121


def _pad(b, fill=b"\0"):
    return b + fill * ((4 - len(b) % 4) % 4)


def pack_colours(path):
    data = open(path, "rb").read()
    magic, version, _ = struct.unpack_from("<III", data, 0)
    assert magic == 0x46546C67 and version == 2, path
    jlen, jtype = struct.unpack_from("<II", data, 12)
    doc = json.loads(data[20:20 + jlen])
    off = 20 + jlen
    blen, btype = struct.unpack_from("<II", data, off)
    binary = data[off + 8:off + 8 + blen]
    views = doc["bufferViews"]
    accessors = doc["accessors"]
    colour_accessors = set()
    for mesh in doc.get("meshes", []):
        for prim in mesh["primitives"]:
            a = prim["attributes"].get("COLOR_0")
            if a is not None and accessors[a]["componentType"] in (FLOAT, USHORT):
                colour_accessors.add(a)
    chunks = []
    for i, view in enumerate(views):
        start = view.get("byteOffset", 0)
        chunks.append(binary[start:start + view["byteLength"]])
    for a in colour_accessors:
        acc = accessors[a]
        view = views[acc["bufferView"]]
        assert "byteStride" not in view or view["byteStride"] in (0, 16), path
        raw = chunks[acc["bufferView"]][acc.get("byteOffset", 0):]
        n = acc["count"] * (4 if acc["type"] == "VEC4" else 3)
        if acc["componentType"] == FLOAT:
            floats = struct.unpack_from(f"<{n}f", raw, 0)
        else:
            floats = [v / 65535 for v in struct.unpack_from(f"<{n}H", raw, 0)]
        if acc["type"] == "VEC3":
            floats = [c for k in range(acc["count"]) for c in (*floats[3 * k:3 * k + 3], 1.0)]
        packed = bytes(max(0, min(255, int(round(f * 255)))) for f in floats)
        chunks[acc["bufferView"]] = packed
        view.pop("byteStride", None)
        acc.update(componentType=UBYTE, normalized=True, type="VEC4", byteOffset=0)
        acc.pop("min", None)
        acc.pop("max", None)
    out = b""
    for view, chunk in zip(views, chunks):
        out = _pad(out)
        view["byteOffset"] = len(out)
        view["byteLength"] = len(chunk)
        out += chunk
    out = _pad(out)
    doc["buffers"][0]["byteLength"] = len(out)
    js = _pad(json.dumps(doc, separators=(",", ":")).encode(), b" ")
    total = 12 + 8 + len(js) + 8 + len(out)
    with open(path, "wb") as f:
        f.write(struct.pack("<III", 0x46546C67, 2, total))
        f.write(struct.pack("<II", len(js), 0x4E4F534A))
        f.write(js)
        f.write(struct.pack("<II", len(out), 0x004E4942))
        f.write(out)
