#!/usr/bin/env bash
# Builds the benchmarks and runs every bench_* program, then prints one table: each figure beside
# the reference measured in the same run, their ratio, and the goal of bench/goals.txt when the
# figure has one. Every row is the median of QUILLORY_BENCH_REPETITIONS runs (default 5).
#   scripts/bench.sh [--report] [PROGRAM_FILTER [BENCHMARK_FILTER]]
# PROGRAM_FILTER is a grep pattern on the program names (bench_fill), BENCHMARK_FILTER goes to
# --benchmark_filter. The JSON of each program stays in build/release/bench-results/; --report
# prints the table of the last run again without running anything.
# A benchmark takes part in the table when it reports the counters `figure`, `reference` and
# `ratio`; bench/goals.txt rows are `benchmark | unit | goal on the ratio | what is compared`.
# Without a display the programs run under xvfb-run, so the window benchmarks take part.
# Exits 1 when a goal is missed, so the table can gate a change.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
quillory_install_missing
# OpenCV's core and imgproc give the fill benchmarks their second reference.
quillory_install_missing jq libopencv-imgproc-dev
# The drawing benchmarks open real windows; without a display they get a virtual one.
display=()
if [ -z "${DISPLAY:-}" ] && [ "${1:-}" != "--report" ]; then
    quillory_install_missing xvfb xauth
    display=(xvfb-run -a -s "-screen 0 1920x1080x24")
fi
root="$(quillory_root)"
report_only=0
if [ "${1:-}" = "--report" ]; then
    report_only=1
    shift
fi
program_filter="${1:-.}"
benchmark_filter="${2:-.}"
repetitions="${QUILLORY_BENCH_REPETITIONS:-5}"

results="$root/build/release/bench-results"
if [ "$report_only" = "0" ]; then
    quillory_build release -DQUILLORY_BENCH=ON >&2
fi
mkdir -p "$results"

programs=()
while IFS= read -r program; do
    programs+=("$program")
done < <(find "$root/build/release/bench" -maxdepth 1 -type f -name 'bench_*' -perm -u+x | sort |
    grep -E -- "$program_filter" || true)
if [ ${#programs[@]} -eq 0 ]; then
    echo "No benchmark program matches '$program_filter'" >&2
    exit 2
fi

for program in "${programs[@]}"; do
    if [ "$report_only" = "1" ]; then
        break
    fi
    name="$(basename "$program")"
    echo "running $name" >&2
    # Benchmarks that write files use this folder; it is emptied for every program.
    scratch="$(mktemp -d)"
    QUILLORY_BENCH_DIR="$scratch" "${display[@]}" "$program" --benchmark_filter="$benchmark_filter" \
        --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
        --benchmark_format=json --benchmark_out_format=json \
        --benchmark_out="$results/$name.json" >/dev/null
    rm -rf "$scratch"
done

# goals.txt as JSON: {"benchmark name": {"unit": "us", "goal": "<= 20", "what": "..."}}
goals="$(grep -v '^[[:space:]]*#' "$root/bench/goals.txt" | grep -v '^[[:space:]]*$' |
    jq -R -s 'split("\n") | map(select(length > 0) | split("|") | map(gsub("^\\s+|\\s+$"; "")))
              | map({key: .[0], value: {unit: .[1], goal: .[2], what: .[3]}}) | from_entries')"

missed=0
printf '| %s | %s | %s | %s | %s | %s | %s |\n' benchmark figure reference ratio goal met "figure beside reference"
printf '|---|---:|---:|---:|---|---|---|\n'
for program in "${programs[@]}"; do
    name="$(basename "$program")"
    # Fields split by the unit separator: a tab would let an empty unit vanish.
    while IFS=$'\x1f' read -r bench figure reference ratio unit goal what met; do
        printf '| %s | %s %s | %s %s | %s | %s | %s | %s |\n' \
            "$bench" "$figure" "$unit" "$reference" "$unit" "$ratio" "$goal" "$met" "$what"
        if [ "$met" = "no" ]; then
            missed=$((missed + 1))
        fi
    done < <(jq -r --argjson goals "$goals" '
        def fmt: if . >= 100 then (. * 10 | round / 10) elif . >= 1 then (. * 100 | round / 100)
                 else (. * 1000 | round / 1000) end | tostring;
        def met($ratio; $goal):
            ($goal | capture("^(?<op><=|>=|<|>)\\s*(?<v>[0-9.]+)$")) as $g
            | ($g.v | tonumber) as $v
            | if $g.op == "<=" then $ratio <= $v elif $g.op == ">=" then $ratio >= $v
              elif $g.op == "<" then $ratio < $v else $ratio > $v end
            | if . then "yes" else "no" end;
        .benchmarks[]
        | select(.aggregate_name == "median" and .figure != null and .reference != null and .ratio != null)
        | (.run_name) as $bench
        | ($goals[$bench] // {unit: "", goal: "-", what: "(no goal)"}) as $g
        | [$bench, (.figure | fmt), (.reference | fmt), (.ratio | fmt), $g.unit, $g.goal, $g.what,
           (if $g.goal == "-" then "-" else met(.ratio; $g.goal) end)]
        | join("\u001f")' "$results/$name.json")
done

# A goal whose benchmark did not run (a renamed benchmark, a missing renderer) is said, not hidden.
for program in "${programs[@]}"; do
    cat "$results/$(basename "$program").json"
done | jq -r -s --argjson goals "$goals" '
    [.[].benchmarks[] | select(.aggregate_name == "median") | .run_name] as $ran
    | $goals | keys[] | select(. as $k | $ran | index($k) | not)' |
    while IFS= read -r absent; do
        if [ "$program_filter" = "." ] && [ "$benchmark_filter" = "." ]; then
            echo "goal without a result: $absent" >&2
        fi
    done

if [ "$missed" -ne 0 ]; then
    echo "$missed goal(s) missed" >&2
    exit 1
fi
