#!/usr/bin/env python3
"""Writes a Wavefront OBJ "city" and its MTL for the OBJ benchmark (bench/peer/run).

Every object is a building of one to four blocks (subdivided boxes and extruded polygons), placed
on its own lot of a square grid, written as an "o" group with its own v, vt and vn lines, one
"usemtl" and its faces as "f v/vt/vn" (quads on the walls and box tops, one polygon for each cap
of an extruded polygon). Positions are shared by the faces of a block, texture coordinates by
its sides of one grid size (each side mapped onto the whole texture), and each flat side has its
own normal. A building has about 95 triangles on average.

The same --objects, --seed, index style and file name give the same files byte for byte. The
whole file is built as a list of strings and written at once: the building shapes come from a
small set of templates, so only the positions and the face indices are formatted per building.

Prints one JSON line: objects, triangles, vertices, materials and the sizes of both files.
"""

import argparse
import json
import math
import os
import random
import sys

MATERIALS = 300
LOT = 50.0  # metres between the centres of neighbouring lots


class Template:
    """One block shape in unit size: its positions, texture coordinates, normals and faces.

    Faces are lists of (v, vt, vn) indices counted from 0 within the block; the texture
    coordinate and normal lines never change with the building, so they are kept as text."""

    def __init__(self, points, uvs, normals, faces):
        self.points = points
        self.faces = faces
        self.triangles = sum(len(f) - 2 for f in faces)
        self.uv_text = "".join("vt %.4f %.4f\n" % uv for uv in uvs)
        self.normal_text = "".join("vn %.4f %.4f %.4f\n" % n for n in normals)
        self.uv_count = len(uvs)
        self.normal_count = len(normals)
        self.point_format = "v %.3f %.3f %.3f\n" * len(points)
        self.flat_points = [c for p in points for c in p]
        self.ref_count = sum(len(f) for f in faces)
        # The faces as text with absolute indices: one "%d" for each index, the block's offsets
        # added when the building is written.
        self.face_format = "".join("f" + " %d/%d/%d" * len(f) + "\n" for f in self.faces)
        self.flat_refs = [i for f in faces for ref in f for i in ref]
        # The faces as text with negative (relative) indices: the same for every building, as
        # long as a block's v, vt and vn lines come right before its faces.
        n_v, n_t, n_n = len(points), len(uvs), len(normals)
        self.relative_text = "".join(
            "f" + "".join(" %d/%d/%d" % (v - n_v, t - n_t, n - n_n) for v, t, n in f) + "\n"
            for f in faces)


def box_template(sx, sy, sz):
    """A box from (0,0,0) to (1,1,1), y up, its sides split into sx, sy, sz steps."""
    index = {}
    points = []

    def point(i, j, k):
        key = (i, j, k)
        found = index.get(key)
        if found is None:
            found = index[key] = len(points)
            points.append((i / sx, j / sy, k / sz))
        return found

    uvs, normals, faces = [], [], []
    grids = {}  # the first texture coordinate of each grid size: sides of one size share them
    # Each side: its normal, the lattice point of grid cell (a, b), the grid's size.
    sides = [
        ((0, 0, 1), lambda a, b: (a, b, sz), sx, sy),
        ((0, 0, -1), lambda a, b: (sx - a, b, 0), sx, sy),
        ((1, 0, 0), lambda a, b: (sx, b, sz - a), sz, sy),
        ((-1, 0, 0), lambda a, b: (0, b, a), sz, sy),
        ((0, 1, 0), lambda a, b: (a, sy, sz - b), sx, sz),
        ((0, -1, 0), lambda a, b: (a, 0, b), sx, sz),
    ]
    for normal, lattice, na, nb in sides:
        n = len(normals)
        normals.append(normal)
        first_uv = grids.get((na, nb))
        if first_uv is None:
            first_uv = grids[(na, nb)] = len(uvs)
            for b in range(nb + 1):
                for a in range(na + 1):
                    uvs.append((a / na, b / nb))
        for b in range(nb):
            for a in range(na):
                corners = ((a, b), (a + 1, b), (a + 1, b + 1), (a, b + 1))
                faces.append([(point(*lattice(ca, cb)), first_uv + cb * (na + 1) + ca, n)
                              for ca, cb in corners])
    return Template(points, uvs, normals, faces)


def prism_template(sides, rings):
    """A regular polygon of the given sides with radius 0.5 around (0.5, 0.5) in x, z, extruded
    from y = 0 to 1 in the given rings; flat walls, one polygon for each cap."""
    ring_points = []
    for i in range(sides):
        angle = 2 * math.pi * i / sides
        ring_points.append((0.5 + 0.5 * math.cos(angle), 0.5 + 0.5 * math.sin(angle)))
    points = [(x, j / rings, z) for j in range(rings + 1) for x, z in ring_points]
    uvs, normals, faces = [], [], []
    for j in range(rings + 1):
        for i in range(sides + 1):
            uvs.append((i / sides, j / rings))
    for i in range(sides):
        angle = 2 * math.pi * (i + 0.5) / sides
        normals.append((math.cos(angle), 0.0, math.sin(angle)))
        for j in range(rings):
            a, b = j * sides + i, j * sides + (i + 1) % sides
            ua, ub = j * (sides + 1) + i, j * (sides + 1) + i + 1
            # Counter-clockwise seen from outside: bottom edge, then the top edge backwards.
            faces.append([(a, ua, i), (a + sides, ua + sides + 1, i),
                          (b + sides, ub + sides + 1, i), (b, ub, i)])
    cap_uv = len(uvs)
    for x, z in ring_points:
        uvs.append((x, z))
    up, down = len(normals), len(normals) + 1
    normals += [(0.0, 1.0, 0.0), (0.0, -1.0, 0.0)]
    top = rings * sides
    faces.append([(top + i, cap_uv + i, up) for i in reversed(range(sides))])
    faces.append([(i, cap_uv + i, down) for i in range(sides)])
    return Template(points, uvs, normals, faces)


class Shapes:
    """The templates, made once for each shape a building uses."""

    def __init__(self):
        self.cache = {}

    def get(self, key):
        t = self.cache.get(key)
        if t is None:
            t = box_template(*key[1:]) if key[0] == "box" else prism_template(*key[1:])
            self.cache[key] = t
        return t


def pick(rng, low, high):
    """An integer from low to high, both included, drawn with random.random alone: its sequence
    for a seed is the same in every Python 3 version."""
    return low + int(rng.random() * (high - low + 1))


def building_blocks(rng):
    """The blocks of one building: (shape key, x, y, z, width, height, depth) in metres relative
    to the lot's centre: a base on the ground, then blocks stacked on it (narrower) or annexes
    beside it."""
    count = 1 + int(rng.random() ** 2.2 * 4)  # one to four, most buildings small
    base_w, base_d = 10 + 18 * rng.random(), 10 + 18 * rng.random()
    base_h = 6 + 54 * rng.random() ** 2
    stack_top = 0.0
    blocks = []
    for p in range(count):
        if rng.random() < 0.7:
            key = ("box", pick(rng, 1, 3), pick(rng, 1, 4), pick(rng, 1, 3))
        else:
            key = ("prism", pick(rng, 5, 10), pick(rng, 1, 3))
        if p == 0:
            w, d, h = base_w, base_d, base_h
            blocks.append((key, -w / 2, 0.0, -d / 2, w, h, d))
            stack_top = h
        elif rng.random() < 0.5:
            w, d = base_w * (0.4 + 0.5 * rng.random()), base_d * (0.4 + 0.5 * rng.random())
            h = 3 + 20 * rng.random()
            blocks.append((key, -w / 2, stack_top, -d / 2, w, h, d))
            stack_top += h
        else:
            w, d, h = 4 + 8 * rng.random(), 4 + 8 * rng.random(), 4 + 12 * rng.random()
            z = -d / 2 + (rng.random() - 0.5) * base_d * 0.5
            blocks.append((key, base_w / 2 - 1, 0.0, z, w, h, d))
    return blocks


def write_city(obj_path, objects, seed, relative):
    rng = random.Random(seed)
    shapes = Shapes()
    mtl_name = os.path.splitext(os.path.basename(obj_path))[0] + ".mtl"
    out = ["# OBJ city: %d buildings, seed %d\n" % (objects, seed), "mtllib %s\n" % mtl_name]
    side = max(1, math.ceil(math.sqrt(objects)))
    n_v = n_t = n_n = 0  # lines written so far: the absolute indices start after them
    triangles = 0
    for o in range(objects):
        cx = (o % side - side / 2) * LOT
        cz = (o // side - side / 2) * LOT
        out.append("o Building_%05d\n" % (o + 1))
        material = "usemtl Material_%03d\ns off\n" % (1 + int(rng.random() * MATERIALS))
        if relative:
            # Negative indices count back from the lines read so far, so each block's faces
            # follow its own vertex lines, and the material comes first.
            out.append(material)
        faces = []
        for key, x, y, z, w, h, d in building_blocks(rng):
            t = shapes.get(key)
            ox, oz = cx + x, cz + z
            fp = t.flat_points
            coords = []
            for i in range(0, len(fp), 3):
                coords += (ox + fp[i] * w, y + fp[i + 1] * h, oz + fp[i + 2] * d)
            out.append(t.point_format % tuple(coords))
            out.append(t.uv_text)
            out.append(t.normal_text)
            if relative:
                out.append(t.relative_text)
            else:
                offsets = (n_v + 1, n_t + 1, n_n + 1) * t.ref_count
                faces.append(t.face_format % tuple(map(int.__add__, t.flat_refs, offsets)))
            n_v += len(t.points)
            n_t += t.uv_count
            n_n += t.normal_count
            triangles += t.triangles
        if not relative:
            # The way most modelling tools write an object: its vertex lines, then its
            # material and its faces.
            out.append(material)
            out.extend(faces)
    return out, {"objects": objects, "triangles": triangles, "vertices": n_v,
                 "texture_coordinates": n_t, "normals": n_n}


def material_lines(seed):
    rng = random.Random(seed * 7919 + 1)
    out = ["# %d materials\n" % MATERIALS]
    for m in range(1, MATERIALS + 1):
        r, g, b = (0.15 + 0.8 * rng.random() for _ in range(3))
        out.append("newmtl Material_%03d\nKa %.3f %.3f %.3f\nKd %.3f %.3f %.3f\n"
                   "Ks %.3f %.3f %.3f\nNs %.1f\nd %.2f\nillum 2\n\n"
                   % (m, r * 0.2, g * 0.2, b * 0.2, r, g, b, 0.2, 0.2, 0.2,
                      5 + 120 * rng.random(), 1.0 if rng.random() < 0.9 else 0.5))
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("obj", help="the OBJ file to write; the MTL goes beside it (same name, .mtl)")
    ap.add_argument("--objects", type=int, default=4000, help="buildings (default 4000)")
    ap.add_argument("--seed", type=int, default=1, help="random seed (default 1)")
    ap.add_argument("--relative-indices", action="store_true",
                    help="write negative (relative) indices in the faces, a smaller file")
    args = ap.parse_args()
    if args.objects < 1:
        ap.error("--objects must be at least 1")
    lines, stats = write_city(args.obj, args.objects, args.seed, args.relative_indices)
    mtl_path = os.path.join(os.path.dirname(args.obj), os.path.splitext(
        os.path.basename(args.obj))[0] + ".mtl")
    with open(args.obj, "w", encoding="ascii", newline="\n") as f:
        f.writelines(lines)
    with open(mtl_path, "w", encoding="ascii", newline="\n") as f:
        f.writelines(material_lines(args.seed))
    stats["materials"] = MATERIALS
    stats["obj_bytes"] = os.path.getsize(args.obj)
    stats["mtl_bytes"] = os.path.getsize(mtl_path)
    json.dump(stats, sys.stdout)
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
