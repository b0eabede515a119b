"Slug test"
""
"(s / s0) - lg(t)"
 0 
