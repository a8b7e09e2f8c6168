// Level model (to be written).
