#!/usr/bin/env python3
"""Decodes a document file with Python's plistlib, independently of the C++
reader, checks that it is a keyed archive of an attributed string, and prints
what it holds:

    text <UTF-8 of the characters, as hex>
    run <length in UTF-16 units> <attribute keys, comma-separated>
    ...

Exits with status 1 and a message on stderr when the file is not such an
archive.
"""
import plistlib
import sys


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def main(path):
    with open(path, "rb") as f:
        raw = f.read()
    if not raw.startswith(b"bplist00"):
        fail("not a binary property list")
    top = plistlib.loads(raw, fmt=plistlib.FMT_BINARY)
    if set(top) != {"$archiver", "$version", "$top", "$objects"}:
        fail("top-level keys: %r" % sorted(top))
    if top["$archiver"] != "NSKeyedArchiver" or top["$version"] != 100000:
        fail("not an NSKeyedArchiver archive")
    objects = top["$objects"]
    if objects[0] != "$null" or top["$top"] != {"root": plistlib.UID(1)}:
        fail("bad $objects[0] or $top")

    def obj(uid):
        if not isinstance(uid, plistlib.UID):
            fail("expected a UID, got %r" % (uid,))
        return objects[uid.data]

    def classname(o):
        return obj(o["$class"])["$classname"]

    root = obj(plistlib.UID(1))
    if classname(root) not in ("NSAttributedString", "NSMutableAttributedString"):
        fail("root class %s" % classname(root))
    s = obj(root["NSString"])
    if isinstance(s, dict):
        if classname(s) != "NSMutableString":
            fail("characters of class %s" % classname(s))
        s = s["NS.string"]
    if not isinstance(s, str):
        fail("characters are not a string")
    length = len(s.encode("utf-16-le")) // 2

    def keys_of(d):
        if classname(d) != "NSDictionary":
            fail("attributes of class %s" % classname(d))
        if len(d["NS.keys"]) != len(d["NS.objects"]):
            fail("keys and values differ in number")
        return [obj(k) for k in d["NS.keys"]]

    runs = []
    if "NSAttributes" in root:
        attrs = obj(root["NSAttributes"])
        if "NSAttributeInfo" not in root:
            runs.append((length, keys_of(attrs)))
        else:
            if classname(attrs) != "NSMutableArray":
                fail("attribute slots of class %s" % classname(attrs))
            slots = [keys_of(obj(u)) for u in attrs["NS.objects"]]
            info = obj(root["NSAttributeInfo"])
            data = info["NS.data"]
            values, value, shift = [], 0, 0
            for b in data:
                value |= (b & 0x7F) << shift
                shift += 7
                if not b & 0x80:
                    values.append(value)
                    value, shift = 0, 0
            if shift or len(values) % 2:
                fail("malformed NSAttributeInfo")
            for i in range(0, len(values), 2):
                runs.append((values[i], slots[values[i + 1]]))
        if sum(r[0] for r in runs) != length:
            fail("runs do not add up to the length")
    print("text " + s.encode("utf-8", "surrogatepass").hex())
    for n, keys in runs:
        print("run %d %s" % (n, ",".join(keys)))


if __name__ == "__main__":
    main(sys.argv[1])
