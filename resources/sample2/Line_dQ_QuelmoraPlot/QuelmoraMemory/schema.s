"Theis"
""
"(s / Q) - lg(t')"
 0 
