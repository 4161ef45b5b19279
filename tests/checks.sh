# The checks of the test command (tests/run-all.sh, packaging/check-package.sh):
#   check "what holds" COMMAND...
# prints the sentence, then "ok"; or, when the command fails, "FAILED", what it
# printed, and its status.
check() {
    local sentence=$1 log status=0
    shift
    log=$(mktemp)
    printf '  %s: ' "$sentence"
    "$@" >"$log" 2>&1 || status=$?
    if ((status == 0)); then
        echo ok
    else
        echo FAILED
        sed 's/^/    /' "$log"
    fi
    rm -f "$log"
    return "$status"
}
