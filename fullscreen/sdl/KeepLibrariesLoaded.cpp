// Sanitizer builds only: libraries opened at run time stay loaded until the process ends.
// The OpenGL driver that SDL loads under X is otherwise unloaded when the window closes;
// the leak check, which runs after that, then takes the driver's own bookkeeping for
// leaks of an unknown library that no suppression can name. Kept loaded, the driver's
// memory stays reachable and anything it does leak is named by its library.
extern "C" int dlclose(void*) { return 0; }
