CREATE OPERATOR public.===(
PROCEDURE = "Int4Eq",
LEFTARG = int4,
RIGHTARG = int4);
DROP OPERATOR public.<->(point, point);
CREATE OPERATOR public.<->(
PROCEDURE = "Int4Eq",
LEFTARG = point,
RIGHTARG = point,
COMMUTATOR = <->);
CREATE OPERATOR CLASS public.point_ops FOR TYPE point USING spgist AS
OPERATOR 1 <->;
DROP OPERATOR CLASS public.point_ops USING gist;
CREATE OPERATOR CLASS public.point_ops FOR TYPE point USING gist AS
OPERATOR 15 <->;
DROP OPERATOR CLASS public.point_ops USING btree;
DROP OPERATOR public.##(NONE, box);
