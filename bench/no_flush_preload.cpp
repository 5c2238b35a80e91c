// Preloaded (LD_PRELOAD) into a lumorun run by bench/models_run_bench.sh, so
// that the run's time without its flushes to disk is measured beside its
// time with them: fdatasync and fsync succeed at once and write nothing out.
// Only for the benchmark: it throws away what a power cut would need.

extern "C" {

int fdatasync(int) { return 0; }
int fsync(int) { return 0; }

}  // extern "C"
