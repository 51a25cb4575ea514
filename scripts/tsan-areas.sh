# Sourced by scripts/test-tsan and scripts/test-repeat: the threaded test areas run under ThreadSanitizer.
TSAN_AREAS="window dispatch log registry timer regvalue store strings textdraw media edb devices http calvexhttp machinestatus messaging io iconloader"
