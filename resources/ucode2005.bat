#!/bin/sh
# The inverse run the inverse-solution dialog starts in the program folder: the driver lying
# beside this script reads the files the dialog wrote there and runs zirk once per forward run.
exec "$(dirname "$0")/invdriver" ucode_zirk.in ucode_zirk
