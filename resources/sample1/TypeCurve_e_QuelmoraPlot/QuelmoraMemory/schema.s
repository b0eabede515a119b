"Theis"
""
"lg(s) - lg(t / r ^ 2)"
 0 
