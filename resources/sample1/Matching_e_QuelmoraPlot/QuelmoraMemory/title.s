"s - lg(t)"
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
"lg(t)"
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
"s, m"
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
