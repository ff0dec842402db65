#!/usr/bin/env bash
# setup.sh run by a user who is not root and has no sudo must name the missing packages and the command
# to run as root, and exit 1 without touching anything.
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
chmod o+r scripts/setup.sh
set +e
su nobody -s /bin/bash -c "PATH=/nonexistent:/usr/bin:/bin SLIPWAY_EXTRA_PACKAGES=slipway-no-such-package \
  bash -c 'hash -r; command() { if [ \"\$2\" = sudo ]; then return 1; fi; builtin command \"\$@\"; }; export -f command; bash scripts/setup.sh'" \
  > "$out" 2>&1
rc=$?
set -e
cat "$out"
[ "$rc" -eq 1 ] || { echo "check-setup: expected exit 1, got $rc" >&2; exit 1; }
grep -q "slipway-no-such-package" "$out"
grep -q "apt-get install -y --no-install-recommends slipway-no-such-package" "$out"
echo "check-setup: without root or sudo, setup.sh names the packages and the command and exits 1"
