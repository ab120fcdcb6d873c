# Shared by the run and test commands: the Debian packages the project needs, and the build.
# Sourced, not run.

# Everything needed to build, run and test, by Debian package name.
CORVELLA_PACKAGES=(
    g++ cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-charts-dev qt6-multimedia-dev qt6-webengine-dev qt6-svg-dev qt6-tools-dev
    qt6-image-formats-plugins qt6-translations-l10n
    libcurl4-openssl-dev libssl-dev libzip-dev libasound2-dev libpulse-dev
    libgtest-dev libbenchmark-dev
    fonts-ipafont-gothic fonts-ipafont-mincho
    gstreamer1.0-plugins-good gstreamer1.0-libav
    espeak-ng lame sox libsox-fmt-mp3
    xvfb xauth unzip zip pulseaudio pulseaudio-utils alsa-utils poppler-utils xdg-utils
)

say() { printf '%s\n' "$*"; }
fail() { printf 'error: %s\n' "$*" >&2; exit 1; }

missing_packages() {
    local pkg
    for pkg in "${CORVELLA_PACKAGES[@]}"; do
        dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null | grep -qx installed \
            || printf '%s\n' "$pkg"
    done
}

# Installs whatever is missing; names each package that still cannot be had.
ensure_packages() {
    command -v dpkg-query >/dev/null || fail "this command needs a Debian system (dpkg-query not found)"
    local missing
    mapfile -t missing < <(missing_packages)
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || fail "missing Debian packages: ${missing[*]} (install them as root: apt-get install ${missing[*]})"
        sudo=(sudo)
    fi
    say "Installing the missing Debian packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq >/dev/null 2>&1 || true
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/tmp/corvella-apt.log 2>&1 || true

    mapfile -t missing < <(missing_packages)
    if [ ${#missing[@]} -ne 0 ]; then
        local pkg
        for pkg in "${missing[@]}"; do
            printf 'error: missing dependency: the Debian package %s could not be installed (apt-get install %s)\n' "$pkg" "$pkg" >&2
        done
        exit 1
    fi
}

# Configures and builds into build/, staging the installation folder dist/.
build_project() {
    local jobs
    jobs=$(nproc 2>/dev/null || echo 2)
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >build-configure.log 2>&1 \
        || { tail -n 20 build-configure.log >&2; fail "configuring the build failed (full log: build-configure.log)"; }
    rm -f build-configure.log
    cmake --build build -j "$jobs"
}
