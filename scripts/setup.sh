#!/usr/bin/env bash
# Installs, on Debian 12, every package the project needs to build, test and run.
# Does nothing when everything is already installed.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  firebird3.0-server firebird3.0-utils firebird-dev libfbclient2
  libboost-dev
  qt6-base-dev qt6-base-dev-tools libqt6sql6 libgl-dev qt6-translations-l10n qt6-svg-dev
  libssl-dev libzint-dev libcurl4-openssl-dev
  fonts-dejavu-core fonts-liberation2 xvfb xauth poppler-utils zbar-tools python3 python3-aiosmtpd
  procps iproute2 desktop-file-utils file
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "setup: these packages are missing and installing them needs root: ${missing[*]}" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# The Firebird server package asks for a SYSDBA password; leave it random and unattended.
echo "firebird3.0-server shared/firebird/enabled boolean false" | debconf-set-selections 2>/dev/null || true
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
