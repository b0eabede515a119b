"lg(s) - lg(t / r ^ 2)"
0
0
""
" 8.25"
#FALSE#
#FALSE#
#FALSE#
#FALSE#
0
2
0
0
"lg(t / r ^ 2)"
0
0
""
" 8.25"
#FALSE#
#FALSE#
#FALSE#
#FALSE#
0
2
0
0
"lg(s)"
0
0
""
" 8.25"
#FALSE#
#FALSE#
#FALSE#
#FALSE#
0
0
0
0
