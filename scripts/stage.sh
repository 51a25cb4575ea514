# Sourced by the test scripts: `stage NAME command...` runs the command and prints one line with the stage's
# wall time, whether it passed or failed (a failure still ends the script with the command's status).
stage() {
  stage_name=$1
  shift
  stage_start=$(date +%s)
  stage_status=0
  "$@" || stage_status=$?
  stage_seconds=$(( $(date +%s) - stage_start ))
  if [ "$stage_status" -eq 0 ]; then
    echo "stage $stage_name: $stage_seconds s"
  else
    echo "stage $stage_name: failed after $stage_seconds s"
    exit "$stage_status"
  fi
}
