// lumorun's entry, engine/main.cpp as it is, under the name LumorunMain for
// tests/lumorun_forks.cpp, which calls it in every child it forks.
#define main LumorunMain
#include "engine/main.cpp"
