# The one place the programs' versions are kept; the version resources and
# the programs' texts are generated from these.
set(VELMORA_VERSION 1.1.0.7)
set(QUINDLE_VERSION 1.0.0.0)
