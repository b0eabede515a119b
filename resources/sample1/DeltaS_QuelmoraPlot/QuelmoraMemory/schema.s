"Theis"
""
"(s1 - s2) - lg(t)"
 0 
