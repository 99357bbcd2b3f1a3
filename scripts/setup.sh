#!/usr/bin/env bash
# Installs the build tools when they are missing (a fresh machine of this kind
# has them; this only fills gaps, from the distribution's packages).
set -euo pipefail
need=()
command -v cmake >/dev/null 2>&1 || need+=(cmake)
command -v g++ >/dev/null 2>&1 || need+=(g++)
command -v make >/dev/null 2>&1 || need+=(make)
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
# The tests' Python checks (CSV reading, text files read back).
command -v python3 >/dev/null 2>&1 || need+=(python3)
# The fuzz stage of the tests: clang and its fuzzer and sanitizer run-times
# (not needed by the quick run, --quick).
if [ "${1:-}" != "--quick" ]; then
  command -v clang++ >/dev/null 2>&1 || need+=(clang)
  compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-*.a" >/dev/null || need+=(libclang-rt-14-dev)
fi
if [ ${#need[@]} -gt 0 ]; then
  echo "setup: installing ${need[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}"
fi
