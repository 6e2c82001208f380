"""Inspects the Windows build's Lullwick.exe: its manifest, version record and file icon as
resources, and that it imports nothing but Windows' own DLLs.
    check_exe.py WINDOWS_BUILD_DIR"""

import os
import re
import struct
import sys
import unittest
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import icondata  # noqa: E402
import pefile  # noqa: E402  (Debian's python3-pefile)

BUILD_DIR = None

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24

SUPPORTED_OS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}",  # Vista
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  # 7
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  # 8
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  # 8.1
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  # 10 and 11
}

# DLLs every supported Windows has in its system folder.
SYSTEM_DLLS = {
    "kernel32.dll", "user32.dll", "gdi32.dll", "shell32.dll", "advapi32.dll", "ole32.dll",
    "oleaut32.dll", "comctl32.dll", "shcore.dll", "dwmapi.dll", "msvcrt.dll", "shlwapi.dll",
    "uxtheme.dll", "winmm.dll", "version.dll", "ucrtbase.dll", "oleacc.dll",
}


def cache_value(name):
    with open(os.path.join(BUILD_DIR, "CMakeCache.txt"), encoding="utf-8") as f:
        for line in f:
            m = re.match(r"%s:[A-Z]+=(.*)$" % re.escape(name), line.rstrip("\n"))
            if m:
                return m.group(1)
    raise AssertionError("%s not in the Windows build's cache" % name)


def version_nodes(data, pos=0):
    """One node of a version record: (key, value bytes, value type, children)."""
    length, value_length, kind = struct.unpack_from("<HHH", data, pos)
    end = pos + length
    key_end = pos + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[pos + 6:key_end].decode("utf-16-le")
    cur = (key_end + 2 + 3) & ~3
    size = value_length * 2 if kind == 1 else value_length
    value = data[cur:cur + size]
    cur = (cur + size + 3) & ~3
    children = []
    while cur < end:
        child = version_nodes(data, cur)
        children.append(child[:4])
        cur = (cur + child[4] + 3) & ~3
    return key, value, kind, children, length


def text(value):
    return value.decode("utf-16-le").rstrip("\0")


def resources(pe):
    """{(type, name, language): bytes}; type and name are ints or strings."""
    out = {}

    def label(entry):
        return entry.id if entry.name is None else str(entry.name)

    def walk(directory, path):
        for entry in directory.entries:
            if hasattr(entry, "directory"):
                walk(entry.directory, path + [label(entry)])
            else:
                data = entry.data.struct
                out[tuple(path + [label(entry)])] = pe.get_data(data.OffsetToData, data.Size)

    if hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        walk(pe.DIRECTORY_ENTRY_RESOURCE, [])
    return out


def imported_names(pe):
    """{dll name: [imported function names, or #ordinal]}."""
    return {entry.dll.decode("ascii"): [imp.name.decode("ascii") if imp.name else "#%d" % imp.ordinal
                                        for imp in entry.imports]
            for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", [])}


class ExecutableTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        path = os.path.join(BUILD_DIR, "Lullwick.exe")
        if not os.path.isfile(path):
            raise AssertionError("%s is missing: build the Windows configuration first" % path)
        with open(path, "rb") as f:
            cls.pe = pefile.PE(data=f.read())
        cls.res = resources(cls.pe)

    def of_type(self, kind):
        return {key[1:]: data for key, data in self.res.items() if key[0] == kind}

    def test_is_a_64_bit_gui_program(self):
        self.assertEqual(self.pe.FILE_HEADER.Machine, 0x8664)
        self.assertEqual(self.pe.OPTIONAL_HEADER.Magic, 0x20B)  # PE32+
        self.assertEqual(self.pe.OPTIONAL_HEADER.Subsystem, 2)
        # Address-space randomisation and no-execute data, as the system expects of a program.
        self.assertEqual(self.pe.OPTIONAL_HEADER.DllCharacteristics & 0x140, 0x140)

    def test_manifest(self):
        manifests = self.of_type(RT_MANIFEST)
        self.assertEqual([k[0] for k in manifests], [1], "one manifest, the one the loader reads")
        root = ET.fromstring(next(iter(manifests.values())))
        v1, v3 = "{urn:schemas-microsoft-com:asm.v1}", "{urn:schemas-microsoft-com:asm.v3}"
        ws05 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
        ws16 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"
        compat = "{urn:schemas-microsoft-com:compatibility.v1}"

        level = root.find(".//%srequestedExecutionLevel" % v3)
        self.assertEqual((level.get("level"), level.get("uiAccess")), ("asInvoker", "false"))
        settings = root.find("%sapplication/%swindowsSettings" % (v3, v3))
        self.assertEqual(settings.find(ws05 + "dpiAware").text, "True/PM_V2")
        self.assertEqual(settings.find(ws16 + "dpiAwareness").text, "PerMonitorV2, PerMonitor")
        self.assertEqual(settings.find(ws16 + "longPathAware").text, "false")
        controls = [a for a in root.iter(v1 + "assemblyIdentity") if a.get("name") == "Microsoft.Windows.Common-Controls"]
        self.assertEqual([(a.get("version"), a.get("publicKeyToken")) for a in controls],
                         [("6.0.0.0", "6595b64144ccf1df")])
        self.assertEqual({e.get("Id") for e in root.iter(compat + "supportedOS")}, SUPPORTED_OS)

    def test_version_record(self):
        records = self.of_type(RT_VERSION)
        self.assertEqual([k[0] for k in records], [1])
        key, fixed, _, children, _ = version_nodes(next(iter(records.values())))
        self.assertEqual(key, "VS_VERSION_INFO")
        signature, _, file_ms, file_ls, prod_ms, prod_ls = struct.unpack_from("<IIIIII", fixed)
        self.assertEqual(signature, 0xFEEF04BD)
        major, minor, patch = (int(p) for p in (cache_value("CMAKE_PROJECT_VERSION").split(".") + ["0", "0"])[:3])
        self.assertEqual((file_ms >> 16, file_ms & 0xFFFF, file_ls >> 16, file_ls & 0xFFFF), (major, minor, patch, 0))
        self.assertEqual((prod_ms, prod_ls), (0, 0))

        blocks = {c[0]: c for c in children}
        self.assertEqual(set(blocks), {"StringFileInfo", "VarFileInfo"})
        tables = blocks["StringFileInfo"][3]
        self.assertEqual([t[0] for t in tables], ["040904E4"])
        strings = {s[0]: text(s[1]) for s in tables[0][3]}
        maker = cache_value("LULLWICK_MAKER_URL")
        self.assertEqual(strings, {
            "Comments": "",
            "CompanyName": maker,
            "FileDescription": "Lullwick - healthy screen breaks",
            "FileVersion": "%d.%d.%d.0" % (major, minor, patch),
            "InternalName": "Lullwick",
            "LegalCopyright": maker,
            "LegalTrademarks": "",
            "OriginalFilename": "Lullwick.exe",
            "ProductName": "Lullwick",
            "ProductVersion": "",
        })
        translation = {v[0]: v[1] for v in blocks["VarFileInfo"][3]}["Translation"]
        self.assertEqual(struct.unpack("<HH", translation), (0x0409, 1252))

    def test_file_icon(self):
        groups = self.of_type(RT_GROUP_ICON)
        # The shell shows the first icon group, so MAINICON must be the only one.
        self.assertEqual([k[0] for k in groups], ["MAINICON"])
        group = next(iter(groups.values()))
        reserved, kind, count = struct.unpack_from("<HHH", group, 0)
        self.assertEqual((reserved, kind), (0, 1))
        icons = {k[0]: data for k, data in self.of_type(RT_ICON).items()}
        sizes, faults = [], []
        for i in range(count):
            w, h, _, _, planes, bits, size, ident = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
            w, h = w or 256, h or 256
            sizes.append(w)
            with self.subTest(size=w):
                self.assertEqual((h, planes, bits), (w, 1, 32))
                self.assertEqual(len(icons[ident]), size)
                image = icondata.decode(icons[ident])
                self.assertEqual((image.size, image.format), (w, "png" if w == 256 else "dib"))
                faults += icondata.artwork_faults(image)
        self.assertEqual(sizes, icondata.SIZES)
        self.assertEqual(faults, [])

    def test_imports_only_windows_dlls(self):
        imports = {dll.lower(): names for dll, names in imported_names(self.pe).items()}
        self.assertEqual(sorted(set(imports) - SYSTEM_DLLS), [])
        # The entry point restricts the DLL search to the system folder first thing.
        self.assertIn("SetDefaultDllDirectories", imports["kernel32.dll"])


if __name__ == "__main__":
    BUILD_DIR = sys.argv.pop(1)
    unittest.main()
