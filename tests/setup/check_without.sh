#!/bin/sh
# Runs scripts/check-packages on a copy of the package list with one package taken out.
#   check_without.sh SOURCE_DIR BUILD_DIR PACKAGE EXPECTED_EXIT EXPECTED_TEXT
# Passes when the check exits with EXPECTED_EXIT and its output contains EXPECTED_TEXT.
set -u
source_dir=$1 build_dir=$2 package=$3 expected_exit=$4 expected_text=$5
list=$source_dir/scripts/packages.txt
copy=$build_dir/tests/setup/packages-without-$package.txt

if ! grep -qx "$package" "$list"; then
    echo "$package is not a line of $list; the case proves nothing" >&2
    exit 1
fi
mkdir -p "$(dirname "$copy")"
grep -vx "$package" "$list" >"$copy"
output=$("$source_dir/scripts/check-packages" --list "$copy" "$build_dir" 2>&1)
code=$?
printf '%s\n' "$output"
echo "exit code $code"
if [ "$code" -ne "$expected_exit" ]; then
    echo "expected exit code $expected_exit" >&2
    exit 1
fi
case $output in
    *"$expected_text"*) ;;
    *) echo "expected the output to contain: $expected_text" >&2; exit 1 ;;
esac
