# Sourced by the scripts that build libraries from Debian's source packages into a cache folder outside the
# tree (build-web-deps). The caller sets:
#   cache    the cache folder (its apt/, src/ and stamps/ live there)
#   refresh  1 to read the source lists again
#   me       the calling script's name, for its messages
#   flavour  what else a stamp depends on besides the source version and recipe (the compiler)
# The system's apt configuration is not touched: the deb-src entries live in a private folder of the cache.
mkdir -p "$cache/stamps" "$cache/src"
# One build at a time in a cache: trees built at once (two clones, a worktree and CI) share its build folders,
# and a tree whose recipe differs rebuilds what the other just built; each waits for the other and then reads
# the stamps as they are.
exec 9>"$cache/.lock"
flock 9

# A private apt configuration with deb-src entries mirroring the machine's Debian deb entries.
apt_dir=$cache/apt
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "Debug::NoLocking=1")
# As root, apt would hand the downloads to its sandbox user, who cannot write into a private cache folder.
[ "$(id -u)" -eq 0 ] && apt_opts+=(-o "APT::Sandbox::User=root")

write_sources() {
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  : >"$apt_dir/sources.list"
  # One-line entries: every Debian "deb" line becomes a "deb-src" line.
  if [ -f /etc/apt/sources.list ]; then
    grep -hE '^[[:space:]]*deb[[:space:]]' /etc/apt/sources.list | grep -E 'debian' |
      sed -E 's/^[[:space:]]*deb[[:space:]]/deb-src /' >>"$apt_dir/sources.list" || true
  fi
  # deb822 entries signed by Debian's archive key: the same stanza with Types: deb-src.
  local out=$apt_dir/sources.list.d/debian-src.sources
  : >"$out"
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v RS= -v ORS='\n\n' '/debian-archive-keyring/ && /Types:[^\n]*deb/ {
        gsub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >>"$out"
  done
  for f in /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    grep -hE '^[[:space:]]*deb[[:space:]].*debian\.org' "$f" |
      sed -E 's/^[[:space:]]*deb[[:space:]]/deb-src /' >>"$apt_dir/sources.list" || true
  done
  if [ ! -s "$apt_dir/sources.list" ] && [ ! -s "$out" ]; then
    echo "$me: no Debian deb entry found in /etc/apt to derive deb-src entries from" >&2
    exit 1
  fi
}

if [ $refresh -eq 1 ] || ! ls "$apt_dir"/lists/*Sources* >/dev/null 2>&1; then
  write_sources
  echo "$me: reading Debian's source lists"
  apt-get "${apt_opts[@]}" update -qq
fi

source_version() { apt-cache "${apt_opts[@]}" showsrc "$1" | sed -n 's/^Version: //p' | sort -V | tail -1; }

# Unpacks source package $1 at version $2 into $cache/src/$1-$2 (once) and prints that folder.
unpack() {
  local pkg=$1 ver=$2 dir=$cache/src/$1-$2
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" "$cache/src/dl-$pkg"
    mkdir -p "$cache/src/dl-$pkg"
    (cd "$cache/src/dl-$pkg" && apt-get "${apt_opts[@]}" source --download-only -qq "$pkg=$ver" >&2)
    dpkg-source --no-check --no-copy -x "$cache/src/dl-$pkg"/*.dsc "$dir" >/dev/null
    rm -rf "$cache/src/dl-$pkg"
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

# Builds one library when its stamp is missing. $1 source package, $2 recipe number (raise it when the
# flags below change), $3 the function that builds it from the unpacked folder.
build() {
  local pkg=$1 recipe=$2 fn=$3 ver stamp
  ver=$(source_version "$pkg")
  [ -n "$ver" ] || { echo "$me: no source package $pkg in the lists" >&2; exit 1; }
  stamp=$cache/stamps/$pkg-$ver-$flavour-r$recipe
  [ -f "$stamp" ] && return 0
  echo "$me: building $pkg $ver"
  local started=$SECONDS dir
  dir=$(unpack "$pkg" "$ver")
  rm -f "$cache/stamps/$pkg-"[0-9]*
  "$fn" "$dir"
  touch "$stamp"
  echo "$me: $pkg $ver built in $((SECONDS - started)) s"
}

