#1: matching
T = 150 m2/day
a = 750000 m2/day
