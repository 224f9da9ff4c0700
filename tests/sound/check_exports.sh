#!/usr/bin/env bash
# Fails when the library defines a dynamic symbol that is not part of the RK_ interface.
set -euo pipefail
lib=$1
others=$(nm -D --defined-only "$lib" | awk '{print $NF}' | grep -v '^RK_' || true)
if [ -n "$others" ]; then
  echo "symbols exported besides RK_*:"
  echo "$others"
  exit 1
fi
echo "only RK_ symbols exported"
