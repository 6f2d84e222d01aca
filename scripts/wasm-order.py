#!/usr/bin/env python3
"""Reorders a wasm module's functions by name and drops the names, for a smaller gzip.

    wasm-order.py IN.wasm OUT.wasm

The last size pass of the link (wasm-metadce) leaves the functions in an order that gzip
compresses 2 % worse than the order they were written in; functions sorted by their names bring
the code of a class and of a template back together. IN must carry function names (linked with
--profiling-funcs); OUT has none. Every function index (calls, ref.func, the table, exports, the
start function) is renumbered; imports keep their places.
"""
import sys

VALTYPES = {0x40, 0x7F, 0x7E, 0x7D, 0x7C, 0x7B, 0x70, 0x6F}


def leb_u(b, i):
    result = shift = 0
    while True:
        x = b[i]
        i += 1
        result |= (x & 0x7F) << shift
        shift += 7
        if x < 0x80:
            return result, i


def leb_skip(b, i):
    while b[i] & 0x80:
        i += 1
    return i + 1


def enc_u(n):
    out = bytearray()
    while True:
        byte = n & 0x7F
        n >>= 7
        if n:
            out.append(byte | 0x80)
        else:
            out.append(byte)
            return bytes(out)


def sections(data):
    i = 8
    while i < len(data):
        sid = data[i]
        size, j = leb_u(data, i + 1)
        yield sid, data[j:j + size]
        i = j + size


def custom_name(body):
    n, j = leb_u(body, 0)
    return body[j:j + n].decode("utf-8", "replace"), j + n


def rewrite_body(body, remap):
    """A function body with every call and ref.func index renumbered."""
    out = bytearray()
    i = 0
    count, i = leb_u(body, 0)
    for _ in range(count):
        i = leb_skip(body, i)
        i += 1
    out += body[:i]
    n = len(body)
    while i < n:
        op = body[i]
        start = i
        i += 1
        if op in (0x10, 0xD2):  # call, ref.func
            index, i = leb_u(body, i)
            out.append(op)
            out += enc_u(remap(index))
            continue
        if op in (0x02, 0x03, 0x04):
            i = i + 1 if body[i] in VALTYPES else leb_skip(body, i)
        elif op in (0x0C, 0x0D) or 0x20 <= op <= 0x26:
            i = leb_skip(body, i)
        elif op == 0x0E:
            targets, i = leb_u(body, i)
            for _ in range(targets + 1):
                i = leb_skip(body, i)
        elif op == 0x11:
            i = leb_skip(body, leb_skip(body, i))
        elif op == 0x1C:
            types, i = leb_u(body, i)
            i += types
        elif 0x28 <= op <= 0x3E:
            i = leb_skip(body, leb_skip(body, i))
        elif op in (0x3F, 0x40, 0xD0):
            i += 1
        elif op in (0x41, 0x42):
            i = leb_skip(body, i)
        elif op == 0x43:
            i += 4
        elif op == 0x44:
            i += 8
        elif op == 0xFC:
            sub, i = leb_u(body, i)
            if sub <= 7:
                pass
            elif sub == 8:
                i = leb_skip(body, i) + 1
            elif sub in (9, 13, 15, 16, 17):
                i = leb_skip(body, i)
            elif sub == 10:
                i += 2
            elif sub == 11:
                i += 1
            elif sub in (12, 14):
                i = leb_skip(body, leb_skip(body, i))
            else:
                raise ValueError(f"unknown 0xFC instruction {sub}")
        elif op in (0xFD, 0xFE):
            raise ValueError("SIMD and atomics are not handled")
        out += body[start:i]
    return bytes(out)


def main():
    data = open(sys.argv[1], "rb").read()
    parts = list(sections(data))
    imported = 0
    names = {}
    for sid, body in parts:
        if sid == 2:
            count, j = leb_u(body, 0)
            for _ in range(count):
                length, j = leb_u(body, j)
                j += length
                length, j = leb_u(body, j)
                j += length
                kind = body[j]
                j += 1
                if kind == 0:
                    j = leb_skip(body, j)
                    imported += 1
                elif kind == 1:
                    j += 1
                    flags, j = leb_u(body, j)
                    j = leb_skip(body, j)
                    if flags & 1:
                        j = leb_skip(body, j)
                elif kind == 2:
                    flags, j = leb_u(body, j)
                    j = leb_skip(body, j)
                    if flags & 1:
                        j = leb_skip(body, j)
                elif kind == 3:
                    j += 2
        elif sid == 0 and custom_name(body)[0] == "name":
            _, j = custom_name(body)
            while j < len(body):
                kind = body[j]
                size, j = leb_u(body, j + 1)
                if kind == 1:
                    k = j
                    count, k = leb_u(body, k)
                    for _ in range(count):
                        index, k = leb_u(body, k)
                        length, k = leb_u(body, k)
                        names[index] = body[k:k + length].decode("utf-8", "replace")
                        k += length
                j += size
    types = next(body for sid, body in parts if sid == 3)
    code = next(body for sid, body in parts if sid == 10)
    count, j = leb_u(types, 0)
    type_of = []
    for _ in range(count):
        t, j = leb_u(types, j)
        type_of.append(t)
    count, j = leb_u(code, 0)
    bodies = []
    for _ in range(count):
        size, j = leb_u(code, j)
        bodies.append(code[j:j + size])
        j += size
    if not names:
        sys.exit("wasm-order: the module has no function names (link with --profiling-funcs)")

    order = sorted(range(count), key=lambda f: (names.get(imported + f, ""), f))
    new_of = {imported + old: imported + new for new, old in enumerate(order)}
    remap = lambda index: new_of.get(index, index)

    out = bytearray(data[:8])

    def emit(sid, body):
        out.append(sid)
        out.extend(enc_u(len(body)))
        out.extend(body)

    for sid, body in parts:
        if sid == 0:
            continue  # names and other custom sections go
        if sid == 3:
            new = bytearray(enc_u(count))
            for old in order:
                new += enc_u(type_of[old])
            emit(3, bytes(new))
        elif sid == 10:
            new = bytearray(enc_u(count))
            for old in order:
                rewritten = rewrite_body(bodies[old], remap)
                new += enc_u(len(rewritten)) + rewritten
            emit(10, bytes(new))
        elif sid == 7:
            n, j = leb_u(body, 0)
            new = bytearray(enc_u(n))
            for _ in range(n):
                length, k = leb_u(body, j)
                new += body[j:k + length]
                j = k + length
                kind = body[j]
                index, j = leb_u(body, j + 1)
                new.append(kind)
                new += enc_u(remap(index) if kind == 0 else index)
            emit(7, bytes(new))
        elif sid == 8:
            index, _ = leb_u(body, 0)
            emit(8, enc_u(remap(index)))
        elif sid == 9:
            n, j = leb_u(body, 0)
            new = bytearray(enc_u(n))
            for _ in range(n):
                flags, j = leb_u(body, j)
                if flags != 0:
                    raise ValueError(f"element segment kind {flags} is not handled")
                new += enc_u(flags)
                start = j
                while body[j] != 0x0B:  # the offset's constant expression
                    j += 1
                j += 1
                new += body[start:j]
                m, j = leb_u(body, j)
                new += enc_u(m)
                for _ in range(m):
                    index, j = leb_u(body, j)
                    new += enc_u(remap(index))
            emit(9, bytes(new))
        else:
            emit(sid, body)
    open(sys.argv[2], "wb").write(bytes(out))


if __name__ == "__main__":
    main()
