#!/usr/bin/env bash
# Makes the release tarball of a commit, skarvel-VERSION.tar.gz, in FOLDER:
# the commit's files under skarvel-VERSION/, less what .gitattributes marks
# export-ignore (debian/). The same bytes from any clone, under any umask, time
# zone or git setting: git archive takes the files' modes and times from the
# commit, and gzip stores no name or time.
#   packaging/release-tarball.sh [COMMIT [FOLDER]]   (HEAD and . by default)
set -euo pipefail
commit=${1:-HEAD}
folder=${2:-.}
source_tree=$(cd "$(dirname "$0")/.." && pwd)
git_of_tree() { git -C "$source_tree" -c tar.umask=0022 -c core.autocrlf=false "$@"; }
version=$(git_of_tree show "$commit:CMakeLists.txt" | sed -n 's/^project(skarvel VERSION \([0-9.]*\) .*/\1/p')
[ -n "$version" ] || { echo "release-tarball.sh: no version in $commit:CMakeLists.txt" >&2; exit 1; }
name=skarvel-$version
git_of_tree archive --format=tar --prefix="$name/" "$commit" | gzip -9 -n > "$folder/$name.tar.gz.part"
mv "$folder/$name.tar.gz.part" "$folder/$name.tar.gz"
echo "$folder/$name.tar.gz"
