#1: straight-line
T = 122.5396 m2/day
a = 272808.4 m2/day
