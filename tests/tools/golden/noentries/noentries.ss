 !
 ! Character array of size 0x4 from header "CNOS"
 !
 ! Long name of this array is
 ! 'no strings'.
 !
 0 strings length 4 header "CNOS"  longname
  "no strings" ;
 !
 ! Real array of size 0x2x3 from header "ESET"
 !
 ! Long name of this array is
 ! 'an empty set by regions by commodities'.
 !
 !
 ! Coefficient from which this array was written
 coefficient EMPTIES(NONE:REG:COM)
 
 ! (The next array is shown as 3 matrices - each of size 0x2.)
 
 0,2,3, real spreadsheet  header "ESET" longname
 "an empty set by regions by commodities" ;
 
 !
 ! Integer array of size 0 from header "I0X1"
 !
 ! Long name of this array is
 ! 'no rows, one column'.
 !
 
 0, integer spreadsheet  header "I0X1" longname
 "no rows, one column" ;
 
 !
 ! Integer array of size 1x0 from header "I1X0"
 !
 ! Long name of this array is
 ! 'one row, no columns'.
 !
 
 0, integer spreadsheet  header "I1X0" longname
 "one row, no columns" ;
 
 !
 ! Integer array of size 4x0 from header "INOC"
 !
 ! Long name of this array is
 ! 'four rows, no columns'.
 !
 
 4,0, integer spreadsheet  header "INOC" longname
 "four rows, no columns" ;
 
 !
 ! Integer array of size 0x3 from header "INOR"
 !
 ! Long name of this array is
 ! 'no rows, three columns'.
 !
 
 0,3, integer spreadsheet  header "INOR" longname
 "no rows, three columns" ;
 
 !
 ! Real array of size 3x0x2 from header "R3D0"
 !
 ! Long name of this array is
 ! 'three by none by two'.
 !
 
 ! (The next array is shown as 2 matrices - each of size 3x0.)
 
 3,0,2, real spreadsheet  header "R3D0" longname
 "three by none by two" ;
 
 !
 ! Real array of size 4x0 from header "RNOC"
 !
 ! Long name of this array is
 ! 'four rows, no columns'.
 !
 
 4,0, real spreadsheet  header "RNOC" longname
 "four rows, no columns" ;
 
 !
 ! Real array of size 0 from header "RVEC"
 !
 ! Long name of this array is
 ! 'a vector of none'.
 !
 
 0, real spreadsheet  header "RVEC" longname
 "a vector of none" ;
 
