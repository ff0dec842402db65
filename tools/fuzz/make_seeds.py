#!/usr/bin/env python3
"""Writes the small seed files the fuzz targets start from that content/ has no small example of:
a TrueType font of three glyphs (an outline, a composite, an empty one) with a kerning pair, a WAV of a
few samples, the store's pending-writes file and a store database. Usage: make_seeds.py OUT_DIR"""
import os
import sqlite3
import struct
import sys
import wave

out = sys.argv[1]
os.makedirs(out, exist_ok=True)


def font():
    # glyph 0: empty (.notdef), glyph 1: a triangle, glyph 2: the triangle twice (composite)
    tri = struct.pack(">hhhhh", 1, 0, 0, 500, 700)  # one contour, bounding box
    tri += struct.pack(">H", 2)  # the contour ends at point 2
    tri += struct.pack(">H", 0)  # no instructions
    tri += bytes([0x01, 0x01, 0x01])  # three on-curve points, x and y as shorts
    tri += struct.pack(">hhh", 0, 250, 250) + struct.pack(">hhh", 0, 700, -700)
    tri += b"\0" * (-len(tri) % 4)
    comp = struct.pack(">hhhhh", -1, 0, 0, 1000, 700)
    comp += struct.pack(">HHbb", 0x0002 | 0x0020, 1, 0, 0)  # XY values, more components follow
    comp += struct.pack(">HHhh", 0x0002 | 0x0001, 1, 500, 0)  # shorts, the last one
    comp += b"\0" * (-len(comp) % 4)
    glyf = tri + comp
    loca = struct.pack(">HHHH", 0, 0, len(tri) // 2, len(glyf) // 2)
    head = struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0, 1000, 0, 0,
                       0, 0, 1000, 700, 0, 8, 2, 0, 0)
    hhea = struct.pack(">IhhhHhhhhhhhhhhhH", 0x00010000, 800, -200, 0, 1000, 0, 0, 1000, 1, 0, 0, 0, 0, 0, 0, 0, 3)
    hmtx = struct.pack(">HhHhHh", 500, 0, 500, 0, 1000, 0)
    maxp = struct.pack(">IH", 0x00005000, 3)
    # cmap format 4: 'A' -> 1, 'B' -> 2, and the closing segment
    segs = [(0x41, 0x42, -0x40), (0xFFFF, 0xFFFF, 1)]
    n = len(segs)
    sub = struct.pack(">HHHHHHH", 4, 16 + 8 * n, 0, 2 * n, 2, 0, 2 * n - 2)
    sub += b"".join(struct.pack(">H", e) for _, e, _ in segs) + b"\0\0"
    sub += b"".join(struct.pack(">H", s) for s, _, _ in segs)
    sub += b"".join(struct.pack(">h", d) for _, _, d in segs)
    sub += b"".join(struct.pack(">H", 0) for _ in segs)
    cmap = struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub
    # version 0, one subtable: version, length, coverage 1 (horizontal), one pair: glyph 1 then 2, -80
    kern = struct.pack(">HH", 0, 1) + struct.pack(">HHHHHHH", 0, 20, 1, 1, 6, 0, 0) + struct.pack(">HHh", 1, 2, -80)
    tables = {b"cmap": cmap, b"glyf": glyf, b"head": head, b"hhea": hhea, b"hmtx": hmtx, b"kern": kern,
              b"loca": loca, b"maxp": maxp}
    count = len(tables)
    data = struct.pack(">IHHHH", 0x00010000, count, 64, 3, count * 16 - 64)
    offset = 12 + 16 * count
    body = b""
    for tag, t in sorted(tables.items()):
        data += tag + struct.pack(">III", 0, offset + len(body), len(t))
        body += t + b"\0" * (-len(t) % 4)
    return data + body


with open(os.path.join(out, "tiny.ttf"), "wb") as f:
    f.write(font())

with wave.open(os.path.join(out, "tiny.wav"), "wb") as w:
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(22050)
    w.writeframes(b"".join(struct.pack("<h", (i * 997) % 20000 - 10000) for i in range(64)))

# The store target reads its first byte as the choice: odd for the pending file, even for the database.
with open(os.path.join(out, "pending.store"), "wb") as f:
    f.write(b"\x01slipway pending settings 1\ni 4c6576656c73556e6c6f636b6564 3\nf 566f6c756d65 3f000000\n")
db = os.path.join(out, "settings.db")
if os.path.exists(db):
    os.remove(db)
con = sqlite3.connect(db)
con.executescript(
    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK (kind IN ('int', 'float')),"
    " value CHECK ((kind = 'int' AND typeof(value) = 'integer') OR (kind = 'float' AND typeof(value) IN ('real', 'null'))))"
    " WITHOUT ROWID; PRAGMA application_id = 1397512016; PRAGMA user_version = 1;"
    "INSERT INTO settings VALUES ('LevelsUnlocked', 'int', 4), ('SoundVolume', 'float', 0.5);")
con.close()
with open(db, "rb") as f:
    raw = f.read()
os.remove(db)
with open(os.path.join(out, "database.store"), "wb") as f:
    f.write(b"\x00" + raw)

# A glTF of one triangle, as .gltf text (first byte odd) and as .glb (first byte even), for the model target.
import base64
import json

positions = struct.pack("<9f", 0, 0, 0, 1, 0, 0, 0, 1, 0)
indices = struct.pack("<3H", 0, 1, 2) + b"\0\0"
binary = positions + indices
doc = {
    "asset": {"version": "2.0"},
    "scene": 0,
    "scenes": [{"nodes": [0]}],
    "nodes": [{"name": "Hull", "mesh": 0, "translation": [0, 1, 0], "children": [1]}, {"name": "Hook"}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "material": 0}]}],
    "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [1, 0.5, 0, 1], "metallicFactor": 0.2}}],
    "accessors": [
        {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
        {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"},
    ],
    "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
    "buffers": [{"byteLength": len(binary)}],
}
text = dict(doc)
text["buffers"] = [{"byteLength": len(binary),
                    "uri": "data:application/octet-stream;base64," + base64.b64encode(binary).decode()}]
with open(os.path.join(out, "triangle.gltf.model"), "wb") as f:
    f.write(b"\x01" + json.dumps(text).encode())
chunk = json.dumps(doc).encode()
chunk += b" " * (-len(chunk) % 4)
glb = struct.pack("<4sII", b"glTF", 2, 12 + 8 + len(chunk) + 8 + len(binary))
glb += struct.pack("<I4s", len(chunk), b"JSON") + chunk + struct.pack("<I4s", len(binary), b"BIN\0") + binary
with open(os.path.join(out, "triangle.glb.model"), "wb") as f:
    f.write(b"\x00" + glb)
