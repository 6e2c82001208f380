"""Just enough of the PE/COFF format to read a 64-bit Windows executable's resources and
imports: headers, section table, the resource tree and the import descriptors."""

import struct


class PeFile:
    def __init__(self, data):
        self.data = data
        assert data[:2] == b"MZ", "no DOS header"
        (pe,) = struct.unpack_from("<I", data, 0x3C)
        assert data[pe:pe + 4] == b"PE\0\0", "no PE signature"
        machine, nsections, _, _, _, opt_size, self.characteristics = struct.unpack_from("<HHIIIHH", data, pe + 4)
        self.machine = machine
        opt = pe + 24
        (self.magic,) = struct.unpack_from("<H", data, opt)
        assert self.magic == 0x20B, "not a PE32+ (64-bit) image"
        (self.subsystem,) = struct.unpack_from("<H", data, opt + 68)
        (self.dll_characteristics,) = struct.unpack_from("<H", data, opt + 70)
        (ndirs,) = struct.unpack_from("<I", data, opt + 108)
        self.directories = [struct.unpack_from("<II", data, opt + 112 + 8 * i) for i in range(ndirs)]
        self.sections = []
        for i in range(nsections):
            off = opt + opt_size + 40 * i
            name = data[off:off + 8].rstrip(b"\0").decode("ascii", "replace")
            vsize, vaddr, rawsize, rawptr = struct.unpack_from("<IIII", data, off + 8)
            self.sections.append((name, vaddr, max(vsize, rawsize), rawptr, rawsize))

    def offset(self, rva):
        for _, vaddr, size, rawptr, rawsize in self.sections:
            if vaddr <= rva < vaddr + size:
                assert rva - vaddr < rawsize, "RVA %#x lies in uninitialised data" % rva
                return rawptr + rva - vaddr
        raise AssertionError("RVA %#x is in no section" % rva)

    def read(self, rva, size):
        off = self.offset(rva)
        return self.data[off:off + size]

    def cstring(self, rva):
        off = self.offset(rva)
        return self.data[off:self.data.index(b"\0", off)].decode("ascii")

    def resources(self):
        """{(type, name, language): bytes}; type and name are ints or strings."""
        rva, size = self.directories[2]
        if not size:
            return {}
        base = self.offset(rva)
        out = {}

        def label(value):
            if value & 0x80000000:
                off = base + (value & 0x7FFFFFFF)
                (n,) = struct.unpack_from("<H", self.data, off)
                return self.data[off + 2:off + 2 + 2 * n].decode("utf-16-le")
            return value

        def walk(dir_off, path):
            named, ids = struct.unpack_from("<HH", self.data, base + dir_off + 12)
            for i in range(named + ids):
                name, target = struct.unpack_from("<II", self.data, base + dir_off + 16 + 8 * i)
                if target & 0x80000000:
                    walk(target & 0x7FFFFFFF, path + [label(name)])
                else:
                    data_rva, data_size, _, _ = struct.unpack_from("<IIII", self.data, base + target)
                    out[tuple(path + [label(name)])] = self.read(data_rva, data_size)

        walk(0, [])
        return out

    def imports(self):
        """{dll name: [imported function names]}."""
        rva, size = self.directories[1]
        out = {}
        if not size:
            return out
        pos = rva
        while True:
            lookup, _, _, name_rva, first_thunk = struct.unpack("<IIIII", self.read(pos, 20))
            if not name_rva:
                break
            names = []
            thunk = lookup or first_thunk
            while True:
                (entry,) = struct.unpack("<Q", self.read(thunk, 8))
                if not entry:
                    break
                names.append("#%d" % (entry & 0xFFFF) if entry >> 63 else self.cstring((entry & 0x7FFFFFFF) + 2))
                thunk += 8
            out[self.cstring(name_rva)] = names
            pos += 20
        return out
