// Level file codec (to be written).
