#!/usr/bin/env python3
"""Writes the notices of what Tavorin is built from, taken from the Debian copyright files of those parts.

  third-party-notices.py text LIST OUT [--windows-sources FOLDER] [--crlf]
      THIRD-PARTY-NOTICES.txt: each part's copyright file as Debian states it, under a heading. With
      --windows-sources, the notices of the Windows build: its parts compiled from the Debian source packages
      unpacked in FOLDER take their debian/copyright from there (each must be there).
  third-party-notices.py debian LIST OUT --contact CONTACT [--sources FOLDER]
      /usr/share/doc/tavorin/copyright in Debian's machine-readable format: Tavorin's own licence, then the
      paragraphs of each part compiled into the program, their file patterns under third-party/<source>/.
      With --sources, the parts whose source package the Linux build unpacked in FOLDER (and so compiles)
      take their debian/copyright from there; the others come from their Debian binary package.

LIST is packaging/third-party.list.
"""
import argparse
import pathlib
import re
import subprocess
import sys

FORMAT_URI = "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
GPL_GRANT = """\
 This program is free software: you can redistribute it and/or modify it
 under the terms of the GNU General Public License as published by the Free
 Software Foundation, either version 3 of the License, or (at your option)
 any later version.
 .
 This program is distributed in the hope that it will be useful, but WITHOUT
 ANY WARRANTY; without even the implied warranty of MERCHANTABILITY or
 FITNESS FOR A PARTICULAR PURPOSE. See the GNU General Public License for
 more details.
 .
 On Debian systems, the complete text of the GNU General Public License
 version 3 can be found in "/usr/share/common-licenses/GPL-3"."""


class Part:
    def __init__(self, name, package, source, copyright_file, version):
        self.name = name
        self.package = package          # the binary package named in the list
        self.source = source            # its Debian source package
        self.copyright_file = copyright_file
        self.version = version


def query(package, field):
    result = subprocess.run(["dpkg-query", "-W", "-f", "${" + field + "}", package],
                            capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"third-party-notices: {package} is not installed")
    return result.stdout.strip()


def changelog_version(source_folder):
    first = (source_folder / "debian" / "changelog").read_text(encoding="utf-8").splitlines()[0]
    return re.search(r"\(([^)]*)\)", first).group(1)


def unpacked(sources, source):
    """Whether the build unpacked the Debian source package (scripts/fetch-sources.sh leaves .unpacked)."""
    return sources is not None and (sources / source / ".unpacked").is_file()


def read_parts(list_file, build, sources):
    parts = []
    for line in list_file.read_text(encoding="utf-8").splitlines():
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        name, builds, package, source = (field.strip() for field in line.split("|"))
        if build not in builds.split():
            continue
        # The Windows build compiles every part that has a source package; the Linux build those it fetched.
        if source and (build == "windows" or unpacked(sources, source)):
            folder = sources / source
            if not unpacked(sources, source):
                sys.exit(f"third-party-notices: no notice for {name}: {folder} holds no unpacked {source}")
            parts.append(Part(name, package, source, folder / "debian" / "copyright", changelog_version(folder)))
        elif not package:
            sys.exit(f"third-party-notices: {name} comes from no Debian binary package, and {source} is not "
                     f"unpacked in {sources}")
        else:
            source_name = query(package, "source:Package")
            parts.append(Part(name, package, source_name, pathlib.Path("/usr/share/doc") / package / "copyright",
                              query(package, "source:Version")))
    for part in parts:
        if not part.copyright_file.is_file():
            sys.exit(f"third-party-notices: no notice for {part.name}: {part.copyright_file} is missing")
    return parts


def notices_text(parts):
    lines = [
        "Tavorin is free software: you can redistribute it and/or modify it under the terms of the GNU General",
        "Public License as published by the Free Software Foundation, either version 3 of the License, or (at",
        "your option) any later version (the file LICENSE). It is built with the following parts of other",
        "authors, each under its own licence. Their notices follow as the Debian packages they come from state",
        "them.",
        "",
    ]
    lines += [f"  - {part.name}" for part in parts]
    for part in parts:
        rule = "=" * 110
        lines += ["", "", rule, part.name, f"from Debian's {part.source} {part.version}", rule, ""]
        lines += part.copyright_file.read_text(encoding="utf-8").rstrip("\n").splitlines()
    return "\n".join(lines) + "\n"


# --- Debian's machine-readable format -------------------------------------------------------------------

def paragraphs(text):
    """The paragraphs of a copyright file, each a list of (field, value lines) in order."""
    result = []
    for block in re.split(r"\n[ \t]*\n", text.strip("\n")):
        fields = []
        for line in block.splitlines():
            if line.startswith("#"):
                continue
            if line[:1] in (" ", "\t") and fields:
                fields[-1][1].append(line)
            elif ":" in line:
                field, value = line.split(":", 1)
                fields.append((field, [value.strip()] if value.strip() else []))
        if fields:
            result.append(fields)
    return result


def field_of(paragraph, name):
    return next((lines for field, lines in paragraph if field.lower() == name.lower()), None)


def render(paragraph):
    out = []
    for field, lines in paragraph:
        if lines and not lines[0].startswith((" ", "\t")):
            out.append(f"{field}: {lines[0]}")
            out += lines[1:]
        else:
            out.append(f"{field}:")
            out += lines
    return "\n".join(out)


def license_words(lines):
    return " ".join(line.strip(" .") for line in lines).split()


def license_key(name):
    return name.strip().lower()


def renamed_expression(expression, renames):
    # License expressions join short names with "or", "and", "with", commas and parentheses.
    return re.sub(r"[^\s,()]+", lambda word: renames.get(license_key(word.group(0)), word.group(0)), expression)


def debian_copyright(parts, contact):
    own = [
        [("Format", [FORMAT_URI]), ("Upstream-Name", ["Tavorin"]), ("Upstream-Contact", [contact]),
         ("Comment", ["/usr/bin/tavorin carries parts of other authors compiled into it:"]
          + [f" {part.name} (Debian source package {part.source} {part.version});" for part in parts]
          + [" their paragraphs follow Tavorin's own, with the file patterns of their Debian",
             " copyright files placed under third-party/<source package>/."])],
        [("Files", ["*"]), ("Copyright", ["2026 Tavorin developers"]), ("License", ["GPL-3+"])],
    ]
    licenses = {license_key("GPL-3+"): ("GPL-3+", GPL_GRANT.splitlines())}
    license_order = ["GPL-3+"]
    files_paragraphs = []
    for part in parts:
        text = part.copyright_file.read_text(encoding="utf-8")
        found = paragraphs(text)
        if not found or field_of(found[0], "Format") is None:
            # Not in the machine-readable format: the whole file becomes the licence of the part.
            name = f"{part.source}-notice"
            files_paragraphs.append([("Files", [f"third-party/{part.source}/*"]),
                                     ("Copyright", ["see the licence " + name]), ("License", [name])])
            licenses[license_key(name)] = (name, [" " + line if line.strip() else " ." for line in text.splitlines()])
            license_order.append(name)
            continue
        renames = {}
        for paragraph in found[1:]:
            if field_of(paragraph, "Files") is not None or field_of(paragraph, "License") is None:
                continue
            lines = field_of(paragraph, "License")
            name, body = lines[0], lines[1:]
            known = licenses.get(license_key(name))
            if known is None:
                licenses[license_key(name)] = (name, body)
                license_order.append(name)
            elif license_words(known[1]) != license_words(body):
                # The same short name for another text: the part's own name keeps them apart.
                unique = f"{name}~{part.source}"
                renames[license_key(name)] = unique
                licenses[license_key(unique)] = (unique, body)
                license_order.append(unique)
        header_license = field_of(found[0], "License")
        for paragraph in found[1:]:
            patterns = field_of(paragraph, "Files")
            if patterns is None:
                continue
            moved = []
            for field, lines in paragraph:
                if field.lower() == "files":
                    words = " ".join(lines).split()
                    lines = [f"third-party/{part.source}/{word}" for word in words]
                    lines = [lines[0]] + [" " + word for word in lines[1:]]
                elif field.lower() == "license" and lines:
                    lines = [renamed_expression(lines[0], renames)] + lines[1:]
                moved.append((field, lines))
            if field_of(paragraph, "License") is None and header_license:
                moved.append(("License", [renamed_expression(header_license[0], renames)]))
            files_paragraphs.append(moved)
    standalone = [[("License", [name] + licenses[license_key(name)][1])] for name in license_order]
    return "\n\n".join(render(p) for p in own + files_paragraphs + standalone) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("form", choices=["text", "debian"])
    parser.add_argument("list", type=pathlib.Path)
    parser.add_argument("out", type=pathlib.Path)
    parser.add_argument("--windows-sources", type=pathlib.Path)
    parser.add_argument("--sources", type=pathlib.Path)
    parser.add_argument("--contact", default="")
    parser.add_argument("--crlf", action="store_true")
    args = parser.parse_args()

    build = "windows" if args.windows_sources else "linux"
    parts = read_parts(args.list, build, args.windows_sources or args.sources)
    text = notices_text(parts) if args.form == "text" else debian_copyright(parts, args.contact)
    with open(args.out, "w", encoding="utf-8", newline="\r\n" if args.crlf else "\n") as out:
        out.write(text)


if __name__ == "__main__":
    main()
