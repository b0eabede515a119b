"Theis"
""
"s - lg(t')"
 0 
