#1: matching
T = 8 m2/day
S = 0.0001
rc = 0.05 m
