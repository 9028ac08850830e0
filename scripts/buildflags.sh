# Debian's hardened build flags, for the CMake builds that are tested and packaged (sourced by
# scripts/test.sh and scripts/package.sh). Sets the array `hardening` to the CMake arguments that
# pass them: dpkg-buildflags with DEB_BUILD_MAINT_OPTIONS=hardening=+all (stack protector,
# _FORTIFY_SOURCE, format checks, PIE, RELRO, bind now), plus stack-clash and control-flow
# protection where this dpkg does not know them yet (Debian 12's dpkg 1.21 adds them from 1.22 on).
# _FORTIFY_SOURCE is raised to level 3 (GCC 12 and later): it also checks copies into buffers whose
# size is known only at run time, which is how this C++ code copies.
# Empty where dpkg-buildflags is missing (a build outside Debian).
hardening=()
if command -v dpkg-buildflags >/dev/null; then
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
    ldflags=$(dpkg-buildflags --get LDFLAGS)
    if [ "$(gcc -dumpversion 2>/dev/null | cut -d. -f1)" -ge 12 ] 2>/dev/null; then
        cxxflags=${cxxflags//-D_FORTIFY_SOURCE=2/-D_FORTIFY_SOURCE=3}
    fi
    features=$(dpkg-buildflags --query-features hardening)
    if ! grep -q '^Feature: stackclash' <<<"$features"; then
        cxxflags+=" -fstack-clash-protection"
    fi
    if ! grep -q '^Feature: branch' <<<"$features"; then
        case $(dpkg-architecture -qDEB_HOST_ARCH 2>/dev/null || true) in
            amd64 | i386) cxxflags+=" -fcf-protection" ;;
            arm64) cxxflags+=" -mbranch-protection=standard" ;;
        esac
    fi
    hardening=("-DCMAKE_CXX_FLAGS=$cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags"
               "-DCMAKE_SHARED_LINKER_FLAGS=$ldflags")
    unset cxxflags ldflags features
fi
