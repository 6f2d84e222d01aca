#!/usr/bin/env bash
# `make lint`: clang-format and clang-tidy on the C++ files a change touches; fails on any finding.
#   scripts/lint.sh BUILD_DIR
# The changed files are those that differ from the merge-base with LINT_BASE (default main), plus
# uncommitted ones; on the base itself, or where the base is unknown (a shallow clone), those of the
# last commit. clang-tidy needs BUILD_DIR/compile_commands.json; a changed header is checked through
# its own .cpp, or else the first source that includes it, and only findings in changed files count.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
base="${LINT_BASE:-main}"
jobs="${LINT_JOBS:-2}"
folders='^(engine|game|app|tools|tests|bench|fuzz)/.*\.(h|cpp)$'

changed_since() { git diff --name-only --diff-filter=ACMR "$1" -- ; }
if ! git rev-parse -q --verify "$base" >/dev/null && git rev-parse -q --verify "origin/$base" >/dev/null; then
  base="origin/$base"
fi
if fork=$(git merge-base "$base" HEAD 2>/dev/null) && [[ "$fork" != "$(git rev-parse HEAD)" ]]; then
  what="since $base"
  files=$(changed_since "$fork")
elif git rev-parse -q --verify HEAD~1 >/dev/null; then
  what="in the last commit"
  files=$(changed_since HEAD~1)
else
  what="in the tree"
  files=$(git ls-files)
fi
files=$(printf '%s\n' "$files" | grep -E "$folders" | sort -u || true)
if [[ -z "$files" ]]; then
  echo "lint: no C++ files changed $what"
  exit 0
fi
echo "lint: $(wc -l <<<"$files") C++ files changed $what"

status=0
if ! clang-format --dry-run -Werror $files; then
  echo "lint: clang-format would change the files above (make format)" >&2
  status=1
fi

if [[ ! -f "$build/compile_commands.json" ]]; then
  echo "lint: $build/compile_commands.json is missing (configure the build first)" >&2
  exit 1
fi
# The translation units of this build (a browser-only or fuzz-only source is not one of them)
# that cover the changed files.
root="$(pwd)/"
built=$(grep -o '"file": "[^"]*"' "$build/compile_commands.json" | sed -e 's/^"file": "//' -e 's/"$//' \
        -e "s|^$root||" | sort -u)
is_built() { grep -qxF "$1" <<<"$built"; }
units=()
for f in $files; do
  if [[ "$f" == *.cpp ]]; then
    is_built "$f" && units+=("$f")
    continue
  fi
  own="${f%.h}.cpp"
  if is_built "$own"; then
    units+=("$own")
  else
    for user in $(git grep -l -F "#include \"$f\"" -- '*.cpp' || true); do
      if is_built "$user"; then
        units+=("$user")
        break
      fi
    done
  fi
done
if [[ ${#units[@]} -gt 0 ]]; then
  report=$(printf '%s\n' "${units[@]}" | sort -u |
           xargs -P "$jobs" -n 4 clang-tidy -p "$build" --quiet 2>/dev/null || true)
  findings=$(grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' <<<"$report" | sed "s|^$root||" |
             awk -F: 'NR == FNR { changed[$0]; next } $1 in changed' <(echo "$files") - | sort -u || true)
  if [[ -n "$findings" ]]; then
    echo "$findings" >&2
    echo "lint: clang-tidy findings in changed files (see CONTRIBUTING.md, Names)" >&2
    status=1
  fi
fi
[[ $status -eq 0 ]] && echo "lint: clean"
exit $status
