#!/usr/bin/env bash
# Long fuzzing runs of the file readers: outils/fuzz.sh SECONDS runs every fuzz target for
# SECONDS seconds each, on a copy of its seed corpus (tests/fuzz/corpus stays as it is), and
# prints what each did: executions, coverage (cov: edges, ft: features), corpus size, and the
# inputs that broke a property or crashed, if any (kept in build-fuzz/trouvailles/<target>/; add
# each to the seed corpus once mended).
set -euo pipefail
cd "$(dirname "$0")/.."
secondes="${1:?usage: outils/fuzz.sh SECONDES}"
source outils/paquets.sh
installer_paquets "${PAQUETS_FUZZ[@]}" "${PAQUETS_CONSTRUCTION[@]}"
travail="$(mktemp -d)"
trap 'rm -rf "$travail"' EXIT
source outils/construction_fuzz.sh
construire_fuzz -j2 > "$travail/construction.log" 2>&1 || { cat "$travail/construction.log"; exit 1; }

# The readers' properties rewrite files, each rewrite synced to disk: in memory, when the
# system offers it, the syncs cost nothing and the targets run many times faster.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi
echec=0
printf '%-14s %12s %8s %8s %8s  %s\n' cible executions cov ft corpus trouvailles
for source in tests/fuzz/fuzz_*.cpp; do
    cible="$(basename "$source" .cpp)"
    nom="${cible#fuzz_}"
    cp -r "tests/fuzz/corpus/$nom" "$travail/$nom"
    trouvailles="build-fuzz/trouvailles/$nom"
    mkdir -p "$trouvailles"
    journal="$travail/$nom.log"
    set +e
    "build-fuzz/tests/fuzz/$cible" "$travail/$nom" -max_total_time="$secondes" -print_final_stats=1 \
        -artifact_prefix="$trouvailles/" > "$journal" 2>&1
    code=$?
    set -e
    executions="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$journal" | grep -o '[0-9]*$' || echo '?')"
    derniere="$(grep -E '(#[0-9]+).*cov: ' "$journal" | tail -1)"
    cov="$(grep -o 'cov: [0-9]*' <<< "$derniere" | grep -o '[0-9]*' || echo '?')"
    ft="$(grep -o 'ft: [0-9]*' <<< "$derniere" | grep -o '[0-9]*' || echo '?')"
    corpus="$(find "$travail/$nom" -type f | wc -l)"
    n_trouvailles="$(find "$trouvailles" -type f | wc -l)"
    printf '%-14s %12s %8s %8s %8s  %s\n' "$nom" "$executions" "$cov" "$ft" "$corpus" "$n_trouvailles"
    if [ "$code" -ne 0 ]; then
        echec=1
        grep -E 'PROPRIÉTÉ NON TENUE|ERROR: |SUMMARY: ' "$journal" | head -5 | sed 's/^/    /'
    fi
done
exit "$echec"
