#!/usr/bin/env bash
# Fetches Debian source packages into a build folder and unpacks them there, through an apt configuration of
# the folder's own (its own source list, lists and cache), so the machine's apt sources stay as they were.
# apt checks each file against the archive's signed Release, as for any package.
#   fetch-sources.sh FOLDER PACKAGE[=VERSION]...
# Each is unpacked to FOLDER/PACKAGE once; later runs reuse it. The packages come from Debian 13 (trixie),
# whatever release builds them, so every build compiles the same sources.
set -euo pipefail
folder=${1:?"usage: fetch-sources.sh FOLDER PACKAGE[=VERSION]..."}
shift
suite=trixie

wanted=()
for request in "$@"; do
  package=${request%%=*}
  version=${request#*=}
  [[ "$version" == "$request" ]] && version=""
  stamp="$folder/$package/.unpacked"
  [[ -f "$stamp" && "$(cat "$stamp")" == "$version" ]] || wanted+=("$request")
done
[[ ${#wanted[@]} -eq 0 ]] && exit 0

# The machine's own Debian archive (its first entry that is not the security archive), else Debian's own.
archive_uri() {
  local uri
  uri=$(sed -n 's/^URIs:[[:space:]]*//p' /etc/apt/sources.list.d/*.sources 2>/dev/null | tr ' ' '\n' |
        grep -v security | head -n 1 || true)
  [[ -n "$uri" ]] || uri=$(sed -n 's/^deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]*\).*/\2/p' \
                           /etc/apt/sources.list 2>/dev/null | grep -v security | head -n 1 || true)
  echo "${uri:-http://deb.debian.org/debian}"
}

apt_dir="$folder/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/preferences.d"
apt_dir=$(realpath "$apt_dir")
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $(archive_uri) $suite main" \
  >"$apt_dir/sources.list"
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
             -o "Dir::Etc::PreferencesParts=$apt_dir/preferences.d" -o "Dir::State::Lists=$apt_dir/lists"
             -o "Dir::Cache=$apt_dir/cache" -o Debug::NoLocking=1 -o APT::Sandbox::User=root -qq)
if [[ ! -f "$apt_dir/updated" ]]; then
  echo "Fetching the source lists of Debian $suite into $apt_dir"
  apt-get "${apt_options[@]}" update
  # apt-get update says 0 even when the archive could not be reached: only lists that arrived count.
  if ! compgen -G "$apt_dir/lists/*_Sources*" >/dev/null; then
    echo "could not fetch the source lists of Debian $suite from $(archive_uri) (is the network there?)" >&2
    exit 1
  fi
  touch "$apt_dir/updated"
fi

cd "$folder"
for request in "${wanted[@]}"; do
  package=${request%%=*}
  version=${request#*=}
  [[ "$version" == "$request" ]] && version=""
  rm -rf "$package" "$package"_*
  echo "Fetching the Debian source package $request"
  apt-get "${apt_options[@]}" source --download-only "$request"
  # The .dsc's own signature needs Debian's developer keyring; apt has checked its hash against the archive's.
  dpkg-source --no-check -x "$package"_*.dsc "$package" >/dev/null
  echo -n "$version" >"$package/.unpacked"
done
