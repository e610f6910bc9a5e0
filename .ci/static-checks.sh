#!/usr/bin/env bash
# Static checks over the project's C++ code: clang-format (the layout of every C++ file),
# clang-tidy (the curated checks of .clang-tidy) and cppcheck, over the arithmetic library, the
# console support, the four programs and the tests. Exits non-zero on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build-static
checked='extended|console|peakseek|sumorder|gaussinv|unitround|tests'

echo "--- clang-format"
git ls-files '*.cpp' '*.hpp' | xargs clang-format --dry-run --Werror

echo "--- clang-tidy"
# Only the compile commands are needed, and clang's, so that clang-tidy parses what it is told.
cmake -S . -B "$build_dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
run-clang-tidy -p "$build_dir" -j 2 -quiet "$PWD/($checked)/" >"$build_dir/clang-tidy.log" 2>&1 || {
    grep -E 'warning:|error:' -A3 "$build_dir/clang-tidy.log" || cat "$build_dir/clang-tidy.log"
    exit 1
}

echo "--- cppcheck"
# Suppressed, each for a reason:
#  useStlAlgorithm: asks for an algorithm in place of every short loop; the loops read plainly.
#  noExplicitConstructor in soft_extended.hpp: SoftExtended stands in for long double, which
#    converts from double, float and int implicitly.
#  constParameter in tests/extended/boundary_cases.cpp: the random engines are advanced
#    through those references; cppcheck does not see operator() of std::mt19937_64.
#  constParameterCallback in gaussinv/matrix_table.cpp: apply_zero_treatment does write its
#    element; cppcheck misses the assignment.
# cppcheck reads no system headers, so the platform fact the soft arithmetic checks is given.
cppcheck --project="$build_dir/compile_commands.json" --std=c++20 \
    --enable=warning,style,performance,portability --inline-suppr --quiet -j 2 \
    --library=googletest -DLDBL_MANT_DIG=64 \
    --suppress=missingIncludeSystem --suppress=useStlAlgorithm \
    --suppress=noExplicitConstructor:extended/soft_extended.hpp \
    --suppress=constParameter:tests/extended/boundary_cases.cpp \
    --suppress=constParameterCallback:gaussinv/matrix_table.cpp \
    --error-exitcode=1 --template='{file}:{line}: {severity}: {id}: {message}'

echo "static checks clean"
