#!/usr/bin/env bash
# Builds everything, then runs the example of examples/ in build/example/:
# the editor makes model.har from the text data files sets.txt and data.txt
# (the sets defined with ds, the arrays added with at), and the viewer writes
# it as a labelled print file and as a spreadsheet file.  Every step runs
# from a stored-input file of examples/ and keeps its dialogue in a log file.
#
#   scripts/example.sh                          build, then run the example
#   scripts/example.sh --run OUT TALVEK QUIBEL  run it only, into folder OUT
#                                               with the programs given
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
absolute() { case "$1" in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
if [[ "${1:-}" == "--run" ]]; then
    out="$(absolute "$2")" talvek="$(absolute "$3")" quibel="$(absolute "$4")"
else
    "$root/scripts/build.sh"
    out="$root/build/example" talvek="$root/build/editor/talvekcon" quibel="$root/build/viewer/quibelcon"
fi

rm -rf "$out"
mkdir -p "$out"
cp "$root"/examples/*.txt "$root"/examples/*.sti "$out"/
cd "$out"

# One program run from a stored-input file; its log keeps the dialogue.
step() {
    local program="$1" sti="$2"
    if ! "$program" -sti "$sti" -log "${sti%.sti}.log" >/dev/null; then
        echo "The example stopped at $sti: see $out/${sti%.sti}.log" >&2
        exit 1
    fi
}
step "$talvek" sets.sti   # sets.txt -> sets.har
step "$talvek" build.sti  # ds sets.har, at data.txt -> model.har
step "$quibel" print.sti  # model.har -> model.qbp
step "$quibel" sheet.sti  # model.har -> model.csv

echo "The example's files are in $out:"
echo "  model.har  the header array file that talvekcon made from sets.txt and data.txt"
echo "  model.qbp  the labelled print file that quibelcon wrote of it"
echo "  model.csv  the spreadsheet file that quibelcon wrote of it"
