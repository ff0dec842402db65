"""Post-processing of exported .glb files without Blender, to keep models small:
- corners that differ only by the rounding of Blender's stored custom normals are welded back into one
  vertex (the exporter compares normals exactly, so a hardened bevel otherwise keeps a vertex per face);
- vertex colours are packed to four normalised bytes (a glTF-allowed form of COLOR_0; the exporter writes
  shorts or floats).
"""
import json
import struct

import numpy as np

FLOAT, USHORT, UBYTE, UINT = 5126, 5123, 5121, 5125
_NP = {FLOAT: np.float32, USHORT: np.uint16, UBYTE: np.uint8, UINT: np.uint32}
_WIDTH = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4}


def _pad(b, fill=b"\0"):
    return b + fill * ((4 - len(b) % 4) % 4)


def _read(doc, chunks, index):
    acc = doc["accessors"][index]
    view = doc["bufferViews"][acc["bufferView"]]
    dtype = _NP[acc["componentType"]]
    n = _WIDTH[acc["type"]]
    raw = chunks[acc["bufferView"]]
    stride = view.get("byteStride", 0)
    item = np.dtype(dtype).itemsize * n
    if stride and stride != item:
        raise ValueError("interleaved buffers are not expected from the exporter")
    arr = np.frombuffer(raw, dtype=dtype, count=acc["count"] * n, offset=acc.get("byteOffset", 0))
    return arr.reshape(acc["count"], n) if n > 1 else arr


def compact(path, weld=True):
    data = open(path, "rb").read()
    magic, version, _ = struct.unpack_from("<III", data, 0)
    assert magic == 0x46546C67 and version == 2, path
    jlen, _ = struct.unpack_from("<II", data, 12)
    doc = json.loads(data[20:20 + jlen])
    off = 20 + jlen
    blen, _ = struct.unpack_from("<II", data, off)
    binary = data[off + 8:off + 8 + blen]
    old_views = doc["bufferViews"]
    chunks = [binary[v.get("byteOffset", 0):v.get("byteOffset", 0) + v["byteLength"]] for v in old_views]
    # rebuild every accessor the meshes use into fresh tightly packed views
    new_views, new_chunks, new_accessors = [], [], []

    def add(array, component, kind, target, normalized=False, minmax=False):
        buf = np.ascontiguousarray(array).tobytes()
        new_views.append({"buffer": 0, "byteLength": len(buf), "target": target})
        new_chunks.append(buf)
        acc = {"bufferView": len(new_views) - 1, "componentType": component, "count": int(len(array)),
               "type": kind}
        if normalized:
            acc["normalized"] = True
        if minmax:
            acc["min"] = [float(v) for v in np.min(array, axis=0)]
            acc["max"] = [float(v) for v in np.max(array, axis=0)]
        new_accessors.append(acc)
        return len(new_accessors) - 1

    for mesh in doc.get("meshes", []):
        for prim in mesh["primitives"]:
            attrs = {k: _read(doc, chunks, a).astype(np.float64) for k, a in prim["attributes"].items()}
            acc_c = prim["attributes"].get("COLOR_0")
            if acc_c is not None:
                ct = doc["accessors"][acc_c]["componentType"]
                scale = {FLOAT: 1.0, USHORT: 65535.0, UBYTE: 255.0}[ct]
                c = attrs["COLOR_0"] / scale
                if c.shape[1] == 3:
                    c = np.hstack([c, np.ones((len(c), 1))])
                attrs["COLOR_0"] = np.clip(np.round(c * 255), 0, 255)
            indices = _read(doc, chunks, prim["indices"]).astype(np.int64)
            n = len(attrs["POSITION"])
            if weld:
                parts = [np.round(attrs["POSITION"] * 1e4), np.round(attrs["NORMAL"] * 200)]
                if "TEXCOORD_0" in attrs:
                    parts.append(np.round(attrs["TEXCOORD_0"] * 1e3))
                if "COLOR_0" in attrs:
                    parts.append(attrs["COLOR_0"])
                key = np.hstack(parts).astype(np.int64)
                _, first, inverse = np.unique(key, axis=0, return_index=True, return_inverse=True)
                inverse = inverse.reshape(-1)
                order = np.argsort(first)  # keep the exporter's vertex order
                rank = np.empty_like(order)
                rank[order] = np.arange(len(order))
                keep = first[order]
                remap = rank[inverse]
            else:
                keep = np.arange(n)
                remap = np.arange(n)
            out_attrs = {}
            for k, v in attrs.items():
                v = v[keep]
                if k == "COLOR_0":
                    out_attrs[k] = add(v.astype(np.uint8), UBYTE, "VEC4", 34962, normalized=True)
                elif k == "NORMAL":
                    v = v / np.maximum(np.linalg.norm(v, axis=1, keepdims=True), 1e-12)
                    out_attrs[k] = add(v.astype(np.float32), FLOAT, "VEC3", 34962)
                else:
                    kind = {2: "VEC2", 3: "VEC3", 4: "VEC4"}[v.shape[1]]
                    out_attrs[k] = add(v.astype(np.float32), FLOAT, kind, 34962, minmax=(k == "POSITION"))
            idx = remap[indices]
            itype, idt = (USHORT, np.uint16) if len(keep) < 65536 else (UINT, np.uint32)
            prim["attributes"] = out_attrs
            prim["indices"] = add(idx.astype(idt), itype, "SCALAR", 34963)
    doc["accessors"] = new_accessors
    doc["bufferViews"] = new_views
    out = b""
    for view, chunk in zip(new_views, new_chunks):
        out = _pad(out)
        view["byteOffset"] = len(out)
        out += chunk
    out = _pad(out)
    doc["buffers"] = [{"byteLength": len(out)}]
    js = _pad(json.dumps(doc, separators=(",", ":")).encode(), b" ")
    total = 12 + 8 + len(js) + 8 + len(out)
    with open(path, "wb") as f:
        f.write(struct.pack("<III", 0x46546C67, 2, total))
        f.write(struct.pack("<II", len(js), 0x4E4F534A))
        f.write(js)
        f.write(struct.pack("<II", len(out), 0x004E4942))
        f.write(out)
