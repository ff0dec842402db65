"""Post-processing of exported .glb files without Blender, to keep models small:
- corners that differ only by the rounding of Blender's stored custom normals are welded back into one
  vertex (the exporter compares normals exactly, so a hardened bevel otherwise keeps a vertex per face),
  and vertices and triangles are put in a sorted order, so the same model always makes the same file;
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
            # Every attribute quantised (0.1 mm, 1/200 of a unit normal, 1 mm of texture, colour bytes) and
            # the vertices and triangles put in a sorted order: the file then depends only on the shape, not
            # on the order Blender happened to emit it in, so rebuilding an unchanged model leaves it as is.
            q = {"POSITION": 1e4, "NORMAL": 200.0, "TEXCOORD_0": 1e3, "COLOR_0": 1.0}
            names = [k for k in ("POSITION", "NORMAL", "TEXCOORD_0", "COLOR_0") if k in attrs]
            names += sorted(k for k in attrs if k not in names)
            widths = [attrs[k].shape[1] for k in names]
            key = np.hstack([np.round(attrs[k] * q.get(k, 1e4)) for k in names]).astype(np.int64)
            if not weld:
                key = np.hstack([key, np.arange(n)[:, None]])
            unique, inverse = np.unique(key, axis=0, return_inverse=True)
            remap = inverse.reshape(-1)
            out_attrs = {}
            col = 0
            for k, w in zip(names, widths):
                v = unique[:, col:col + w].astype(np.float64) / q.get(k, 1e4)
                col += w
                if k == "COLOR_0":
                    out_attrs[k] = add(v.astype(np.uint8), UBYTE, "VEC4", 34962, normalized=True)
                elif k == "NORMAL":
                    v = v / np.maximum(np.linalg.norm(v, axis=1, keepdims=True), 1e-12)
                    out_attrs[k] = add(v.astype(np.float32), FLOAT, "VEC3", 34962)
                else:
                    kind = {2: "VEC2", 3: "VEC3", 4: "VEC4"}[v.shape[1]]
                    out_attrs[k] = add(v.astype(np.float32), FLOAT, kind, 34962, minmax=(k == "POSITION"))
            tris = remap[indices].reshape(-1, 3)
            # each triangle from its lowest corner (keeping its winding), then all of them in order
            first = np.argmin(tris, axis=1)
            tris = np.stack([tris[np.arange(len(tris)), (first + k) % 3] for k in range(3)], axis=1)
            tris = tris[np.lexsort((tris[:, 2], tris[:, 1], tris[:, 0]))]
            itype, idt = (USHORT, np.uint16) if len(unique) < 65536 else (UINT, np.uint32)
            prim["attributes"] = out_attrs
            prim["indices"] = add(tris.reshape(-1).astype(idt), itype, "SCALAR", 34963)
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
