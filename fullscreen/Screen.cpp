// Screen primitives (to be written).
