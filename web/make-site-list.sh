#!/usr/bin/env bash
# Writes SITE_DIR/site-files.json, the list the offline worker (web/site/service-worker.js) caches:
# every file of the site but the list itself, and a version key made from the files' names and
# contents, so any change to any file makes a new version that replaces the old cache.
# Usage: web/make-site-list.sh SITE_DIR
set -euo pipefail

if [ $# -ne 1 ] || [ ! -d "$1" ]; then
    echo "usage: $0 SITE_DIR" >&2
    exit 2
fi
cd "$1"
export LC_ALL=C
list="site-files.json"

files=()
while IFS= read -r -d '' path; do
    # Control characters never occur in the site's file names; one that has them is refused
    # rather than written into the list wrong.
    if [[ "$path" =~ [[:cntrl:]] ]]; then
        echo "$0: a file name with a control character: $path" >&2
        exit 1
    fi
    files+=("${path#./}")
done < <(find . -type f ! -path "./$list" -print0 | sort -z)
if [ ${#files[@]} -eq 0 ]; then
    echo "$0: $1 holds no files" >&2
    exit 1
fi

version="$(sha256sum -- "${files[@]}" | sha256sum | cut -c1-16)"

# A JSON string: the backslash and the quote escaped (the names hold no control characters).
json_string() {
    local s="${1//\\/\\\\}"
    printf '"%s"' "${s//\"/\\\"}"
}

{
    printf '{\n  "version": %s,\n  "files": [\n' "$(json_string "$version")"
    for i in "${!files[@]}"; do
        separator=","
        if [ "$i" -eq $((${#files[@]} - 1)) ]; then
            separator=""
        fi
        printf '    %s%s\n' "$(json_string "${files[$i]}")" "$separator"
    done
    printf '  ]\n}\n'
} >"$list.tmp"
mv "$list.tmp" "$list"
